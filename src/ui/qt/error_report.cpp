#include "ui/qt/error_report.hpp"

#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "base/errors.hpp"
#include "base/texts.hpp"
#include "ui/qt/gbk.hpp"

namespace morvik::ui {

void ShowErrorReport(std::string_view message) {
  QMessageBox box(QMessageBox::Critical, FromGbk(texts::kAppTitle), FromGbk(ErrorReportText(message)),
                  QMessageBox::Ok, QApplication::activeModalWidget());
  // An error's text may carry what the server sent: never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool RunHandler(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const Exception& error) {
    ShowErrorReport(error.Message());
  } catch (const std::exception& error) {
    ShowErrorReport(error.what());
  }
  return false;
}

}  // namespace morvik::ui
