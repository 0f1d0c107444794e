/*
 * Gives message boxes an owner window and runs calls into the core so that an error escaping them
 * becomes a modal error box. The main window is kept as a weak pointer and is used as owner only
 * while it is visible.
 */
#include "ui/qt/error_report.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <exception>

#include "base/errors.hpp"
#include "base/texts.hpp"
#include "ui/qt/gbk.hpp"

namespace morvik::ui {

namespace {
// A function-local static exists from its first use, and as a QPointer it reads as null once the
// window it names is destroyed.
QPointer<QWidget>& MainWindowOfBoxes() {
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

void SetMainWindowOfBoxes(QWidget* mainWindow) { MainWindowOfBoxes() = mainWindow; }

QWidget* BoxOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* window = MainWindowOfBoxes();
  return window != nullptr && window->isVisible() ? window : nullptr;
}

void ShowErrorReport(std::string_view message) {
  QMessageBox box(QMessageBox::Critical, FromGbk(texts::kAppTitle), FromGbk(ErrorReportText(message)),
                  QMessageBox::Ok, BoxOwner());
  // An error's text may carry what the server sent: never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool RunHandler(const std::function<void()>& handler) { return RunReportingErrors(handler, ShowErrorReport); }

}  // namespace morvik::ui
