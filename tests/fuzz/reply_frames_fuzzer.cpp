// Arbitrary reply frames through the reply handling of every exchange: the
// sign-in, the pick poll, the bulletin schedule and the clock setting. The
// connection hands over what the transport can: at most 300 bytes, up to the
// first NUL. Only the client's own errors may come out, and what reaches the
// screen, the journals and the clock must be what their fields allow.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/errors.hpp"
#include "base/texts.hpp"
#include "link/bulletin_schedule.hpp"
#include "link/clock_sync.hpp"
#include "link/login.hpp"
#include "link/pick_poll.hpp"
#include "platform/tcp_client_socket.hpp"
#include "store/journals.hpp"
#include "store/main_window_content.hpp"
#include "support/temp_folder.hpp"

namespace {

using namespace morvik;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

class ReplyingSocket : public ClientSocket {
 public:
  void SetAddress(std::string) override {}
  void SetPort(int) override {}
  std::unique_ptr<Connection> Open() override { return std::make_unique<ReplyingConnection>(reply); }

  std::string reply;

 private:
  class ReplyingConnection : public Connection {
   public:
    explicit ReplyingConnection(std::string reply) : reply_(std::move(reply)) {}
    std::string Exchange(std::string_view, int) override { return reply_; }

   private:
    std::string reply_;
  };
};

// After 15:00, so that the bulletin schedule asks too.
class AfternoonClock : public Clock {
 public:
  DateTime LocalNow() const override { return {2030, 1, 2, 15, 30, 45, 0}; }
  void SetSystemTimeUtc(const DateTime& utc) override {
    Check(IsValidDateTime(utc));
    const std::int64_t serverZone = ToMilliseconds(utc) + kServerUtcOffsetHours * 3'600'000LL;
    Check(serverZone >= ToMilliseconds(BuildDate()) && serverZone <= ToMilliseconds(kLatestServerTime));
  }
};

// Takes what the handlers show as a real view would, checking the field widths.
class CheckingView : public MainView {
 public:
  void InitPintList() override {}
  void AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                  std::string_view time) override {
    Check(code.size() <= 6 && name.size() <= 10 && time.size() <= 20 && price.size() <= 30);
  }
  void AddDateInfo(std::string_view date, std::string_view text) override {
    Check(date.size() <= 20 && text.size() <= 200);
  }
  void ClearDateInfo() override {}
  // The expiry date shown after a sign-in is the reply's 19-byte field at most.
  void SetLabel(Label label, std::string_view text) override {
    Check(label != Label::End || text.size() <= texts::kExpiryPrefix.size() + 19);
  }
};

class NoMessages : public MessageBoxes {
 public:
  void ShowMessage(std::string_view, std::string_view) override {}
};

class NoAlerts : public Alerts {
 public:
  void BeepWav() override {}
  void EnableTimeShow() override {}
};

class PlainTimer : public Timer {
 public:
  bool Enabled() const override { return enabled_; }

 protected:
  void Start() override { enabled_ = true; }
  void Stop() override { enabled_ = false; }

 private:
  bool enabled_ = true;
};

class TypedDialog : public LoginDialogView {
 public:
  std::string NameText() const override { return "123456"; }
  void SetNameText(std::string_view) override {}
  std::string PassText() const override { return "abcdef"; }
  void SetPassText(std::string_view) override {}
  bool SavePassChecked() const override { return true; }
  void SetSavePassChecked(bool) override {}
  int Tag() const override { return tag_; }
  void SetTag(int tag) override { tag_ = tag; }
  void Close() override {}

 private:
  int tag_ = 0;
};

// A memory file system where there is one: the sign-in rewrites the settings
// file at every success.
std::filesystem::path ScratchBase() {
  return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
}

// Each exchange on its own: an error ends that handler only, as the event
// loop would have it.
template <typename Handler>
void Run(Handler handler) {
  try {
    handler();
  } catch (const morvik::Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const morvik::testing::TempFolder folder(ScratchBase());
  static AfternoonClock clock;
  static CheckingView view;
  static NoMessages messages;
  static NoAlerts alerts;
  static MainWindowContent content(view);
  static Journals journals(clock, content);
  journals.SetFolder(folder.Path());

  ReplyingSocket socket;
  const char* bytes = reinterpret_cast<const char*>(data);
  socket.reply.assign(bytes, ::strnlen(bytes, std::min(size, kFrameSize)));

  Session session;
  TypedDialog dialog;
  LoginExchange login(dialog, messages, socket, content, session, folder.PathOf("Stocksoft.ini"));
  Run([&] { login.SpeedButton1Click(); });
  // The later exchanges ask for a signed-in user, whatever the sign-in made of this reply.
  session.useInfo = {"123456", "abcdef"};

  PlainTimer reInfo, date;
  Run([&] { TimReInfoTimer(session, socket, journals, content, alerts, reInfo); });
  Run([&] { TimDateTimer(session, socket, journals, content, alerts, date, clock); });
  Run([&] { SynchroniseClock(session.useInfo, socket, clock, messages); });

  // Journals and a bulletin box that grew with every delivered pick or
  // bulletin would slow the run down.
  content.ClearDateInfo();
  std::filesystem::remove(folder.PathOf(PickJournalName("123456")));
  std::filesystem::remove(folder.PathOf(BulletinJournalName("123456")));
  return 0;
}
