// What the pick poll's and the bulletin schedule's tests share: a scripted
// socket, and a view and alerts that note each step together with how far the
// journal and the connection are when it runs.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/session.hpp"
#include "support/fakes.hpp"
#include "support/journals_fixture.hpp"

namespace morvik::testing {

using NoteStep = std::function<void(const std::string&)>;

struct StepView : FakeMainView {
  void AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                  std::string_view time) override {
    FakeMainView::AddPintRow(code, name, price, time);
    note("AddPintRow");
  }
  void AddDateInfo(std::string_view date, std::string_view text) override {
    FakeMainView::AddDateInfo(date, text);
    note("AddDateInfo");
  }
  NoteStep note;
};

struct StepAlerts : FakeAlerts {
  void BeepWav() override { note("BeepWav"); }
  void EnableTimeShow() override { note("EnableTimeShow"); }
  NoteStep note;
};

class PollFixture : public JournalsFixture<StepView> {
 protected:
  // journal: the session's name of the journal whose lines each step counts.
  explicit PollFixture(std::string Session::*journal) : journal_(journal) {
    view.note = alerts.note = [this](const std::string& step) { Note(step); };
  }

  std::string Journal() const {
    const std::string& name = session.*journal_;
    return folder.Has(name) ? folder.Read(name) : "";
  }

  StepAlerts alerts;
  FakeClientSocket socket;
  Session session;
  std::vector<std::string> steps;

 private:
  void Note(const std::string& step) {
    const std::string journal = Journal();
    steps.push_back(step + " journal=" + std::to_string(std::count(journal.begin(), journal.end(), '\n')) +
                    " open=" + std::to_string(socket.openConnections));
  }

  std::string Session::*journal_;
};

}  // namespace morvik::testing
