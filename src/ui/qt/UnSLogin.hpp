// The sign-in dialog FrmSLogin: two boxes limited to 6 GBK bytes, the
// "保存密码" check box and two picture buttons. The core's LoginExchange
// decides what the buttons and the first showing do; the dialog reports
// them as signals and lends it its boxes through LoginDialogView.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QValidator>

#include "ports/ports.hpp"
#include "ui/qt/widgets.hpp"

namespace morvik::ui {

// Holds a sign-in box to the core's length limit (FitSignInBox) while the
// user types or pastes.
class SignInBoxLimit : public QValidator {
 public:
  explicit SignInBoxLimit(QObject* parent) : QValidator(parent) {}
  State validate(QString& input, int& position) const override;
};

class TFrmSLogin : public QDialog, public LoginDialogView {
  Q_OBJECT

 public:
  static constexpr QSize kClientSize{337, 230};

  explicit TFrmSLogin(QWidget* parent = nullptr);

  // LoginDialogView
  std::string NameText() const override;
  void SetNameText(std::string_view text) override;
  std::string PassText() const override;
  void SetPassText(std::string_view text) override;
  bool SavePassChecked() const override;
  void SetSavePassChecked(bool checked) override;
  int Tag() const override { return tag_; }
  void SetTag(int tag) override { tag_ = tag; }
  // Ends the modal display once the running handler has returned.
  void Close() override;

  // The modal display, centred on the screen.
  int ShowModal();

  Picture* Image1;  // the background picture
  TextLabel* LabName;
  QLineEdit* EdtName;
  TextLabel* LabPass;
  QLineEdit* EdtPass;
  QCheckBox* CbSavePass;
  PictureButton* SpeedButton1;  // sign in
  PictureButton* SpeedButton3;  // cancel

 signals:
  void signInClicked();
  void cancelClicked();
  // The dialog is on screen: fill it from the remembered credentials.
  void activated();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  static void SetBoxText(QLineEdit* box, std::string_view text);

  int tag_ = 0;
};

namespace slogin_texts {
inline const QString kCaption = QStringLiteral("用户登陆");
inline const QString kName = QStringLiteral("户 名");
inline const QString kPass = QStringLiteral("密 码");
inline const QString kSavePass = QStringLiteral("保存密码");
inline const QString kSignIn = QStringLiteral("登 录");
inline const QString kCancel = QStringLiteral("取 消");
}  // namespace slogin_texts

}  // namespace morvik::ui
