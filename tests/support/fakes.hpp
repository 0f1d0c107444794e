// Recording fakes of the ports, shared by the core's tests.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ports/ports.hpp"

namespace morvik::testing {

// Records what the view is asked to draw, as it is given.
class FakeMainView : public MainView {
 public:
  // Rows compare field by field, so a test can check a whole expected row with one comparison.
  struct Row {
    std::string code, name, price, time;
    bool operator==(const Row&) const = default;
  };

  // Each redraw of the list starts empty; `resets` counts them, and `events` keeps one shared
  // record of the order of calls across all five view methods.
  void InitPintList() override {
    rows.clear();
    ++resets;
    events.push_back("InitPintList");
  }
  void AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                  std::string_view time) override {
    rows.push_back({std::string(code), std::string(name), std::string(price), std::string(time)});
    events.push_back("AddPintRow");
  }
  // The date and its text go in as two consecutive entries, so `lines` holds pairs: an even index
  // is a date, the odd index after it is that date's text.
  void AddDateInfo(std::string_view date, std::string_view text) override {
    lines.emplace_back(date);
    lines.emplace_back(text);
    events.push_back("AddDateInfo");
  }
  void ClearDateInfo() override {
    lines.clear();
    events.push_back("ClearDateInfo");
  }
  // The label's enum value is the index into `labels`, which has three slots, so only labels whose
  // value is 0, 1 or 2 fit.
  void SetLabel(Label label, std::string_view text) override {
    labels[static_cast<int>(label)] = std::string(text);
    events.push_back("SetLabel");
  }
  // A label never set reads as an empty string.
  const std::string& LabelText(Label label) const { return labels[static_cast<int>(label)]; }

  std::vector<Row> rows;
  std::vector<std::string> lines;
  std::string labels[3];
  int resets = 0;
  std::vector<std::string> events;
};

class FakeMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    std::string text, caption;
    bool operator==(const Shown&) const = default;
  };
  // The message is recorded before `onShow` runs, so the hook already finds it at the back of
  // `shown`.
  void ShowMessage(std::string_view text, std::string_view caption) override {
    shown.push_back({std::string(text), std::string(caption)});
    if (onShow) onShow();
  }
  std::vector<Shown> shown;
  std::function<void()> onShow;  // runs while the box is "up"
};

class FakeTimer : public Timer {
 public:
  // Starts disabled; only Start and Stop change `enabled`, and only Start adds to `starts`.
  bool Enabled() const override { return enabled; }
  bool enabled = false;
  int starts = 0;  // each one restarts a real timer's count

 protected:
  void Start() override {
    enabled = true;
    ++starts;
  }
  void Stop() override { enabled = false; }
};

class FakeAlerts : public Alerts {
 public:
  void BeepWav() override { events.push_back("BeepWav"); }
  void EnableTimeShow() override { events.push_back("EnableTimeShow"); }
  std::vector<std::string> events;
};

class FakeClock : public Clock {
 public:
  // Tests move `now` to make time pass; a request to set the clock is only recorded in `setTo`, in
  // call order, and `now` stays as it is.
  explicit FakeClock(DateTime local = {2011, 1, 1, 12, 0, 0, 0}) : now(local) {}
  DateTime LocalNow() const override { return now; }
  void SetSystemTimeUtc(const DateTime& utc) override { setTo.push_back(utc); }
  DateTime now;
  std::vector<DateTime> setTo;
};

class FakeSleeper : public Sleeper {
 public:
  void Sleep(int milliseconds) override { sleeps.push_back(milliseconds); }
  std::vector<int> sleeps;
};

class FakeLoginDialog : public LoginDialogView {
 public:
  std::string NameText() const override { return name; }
  void SetNameText(std::string_view text) override { name = text; }
  std::string PassText() const override { return pass; }
  void SetPassText(std::string_view text) override { pass = text; }
  bool SavePassChecked() const override { return savePass; }
  void SetSavePassChecked(bool checked) override { savePass = checked; }
  int Tag() const override { return tag; }
  void SetTag(int value) override { tag = value; }
  // Only counts the request; the dialog's fields keep their values.
  void Close() override { ++closeRequests; }

  std::string name, pass;
  bool savePass = false;
  int tag = 0;
  int closeRequests = 0;
};

// A client socket whose replies are scripted. Each Open() takes the next
// script entry: a reply text, a ConnectionFailure, or a transport error.
class FakeClientSocket : public ClientSocket {
 public:
  // A `Refuse` entry makes Open() throw; a `TransportError` entry opens a connection whose
  // Exchange throws with that message.
  struct Refuse {};
  struct TransportError {
    std::string message;
  };
  using Script = std::variant<std::string, Refuse, TransportError>;

  void SetAddress(std::string value) override { address = std::move(value); }
  void SetPort(int value) override { port = value; }

  // `opens` counts every attempt, refused ones too. An empty script gives an empty reply text
  // rather than an error.
  std::unique_ptr<Connection> Open() override {
    ++opens;
    Script next = script.empty() ? Script{std::string()} : script.front();
    if (!script.empty()) script.pop_front();
    // The throw comes before `openConnections` is raised, so a refused open leaves the count of
    // open connections unchanged.
    if (std::holds_alternative<Refuse>(next)) throw ConnectionFailure("connect refused");
    ++openConnections;
    return std::make_unique<FakeConnection>(*this, std::move(next));
  }

  std::deque<Script> script;
  std::vector<std::pair<std::string, int>> requests;  // request text and wait
  std::string address;
  int port = 0;
  int opens = 0;
  // The connection's destructor lowers this again, so a value above zero once a test is done means
  // a connection is still held.
  int openConnections = 0;  // connections opened and not yet closed

 private:
  class FakeConnection : public Connection {
   public:
    FakeConnection(FakeClientSocket& owner, Script reply) : owner_(owner), reply_(std::move(reply)) {}
    ~FakeConnection() override { --owner_.openConnections; }
    // The request and its wait are recorded before any error is thrown, so a failed exchange still
    // appears in `requests`; every exchange on one connection gives the same reply.
    std::string Exchange(std::string_view requestText, int waitMs) override {
      owner_.requests.emplace_back(std::string(requestText), waitMs);
      if (auto* error = std::get_if<TransportError>(&reply_)) throw ESocketError(error->message);
      // Open() never builds a connection from a `Refuse` entry, and the transport error has been
      // thrown above, so only the text alternative is left here.
      return std::get<std::string>(reply_);
    }

   private:
    FakeClientSocket& owner_;
    Script reply_;
  };
};

class FakeDesktopWindow : public DesktopWindow {
 public:
  void MinimizeWindow() override { events.push_back("MinimizeWindow"); }
  void AddTrayIcon() override { events.push_back("AddTrayIcon"); }
  void HideTaskbarEntry() override { events.push_back("HideTaskbarEntry"); }
  void ShowRestored() override { events.push_back("ShowRestored"); }
  std::vector<std::string> events;
};

// A sound device whose file plays for `length` steps; each Play() advances
// nothing by itself: tests move `position` to say how far the sound got.
class FakeSoundPlayer : public SoundPlayer {
 public:
  // The name is kept even when opening fails, so a test can see what was asked for while `open`
  // stays false.
  void Open(std::string_view fileName) override {
    openedWith = std::string(fileName);
    if (failOpen) throw Exception("cannot open " + openedWith);
    open = true;
  }
  bool IsOpen() const override { return open; }
  // With the defaults, position 0 and length 10, the sound is not at its end until a test sets
  // `position` to 10.
  bool AtEnd() const override { return position == length; }
  void SeekToStart() override {
    position = 0;
    events.push_back("SeekToStart");
  }
  // The call is logged before `onPlay`, which is where a test moves `position` to say how far this
  // play got.
  void Play() override {
    events.push_back("Play");
    if (onPlay) onPlay(*this);
  }

  bool failOpen = false;
  bool open = false;
  std::string openedWith;
  int position = 0;
  int length = 10;
  std::vector<std::string> events;
  std::function<void(FakeSoundPlayer&)> onPlay;
};

}  // namespace morvik::testing
