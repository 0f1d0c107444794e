// The baseline of the footprint measurement: the least a Qt Widgets program
// of the client's window size costs to start, draw and then sit idle.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal Qt window"));
  window.setFixedSize(689, 622);
  window.show();
  return QApplication::exec();
}
