#include "link/pick_poll.hpp"

#include <exception>
#include <memory>
#include <string>

#include "base/text.hpp"
#include "link/connect.hpp"

namespace morvik {

void TimReInfoTimer(Session& session, ClientSocket& socket, Journals& journals, MainView& view,
                    Alerts& alerts, Timer& reInfo) {
  const TUseInfo& use = session.useInfo;
  session.pickJournalName = PickJournalName(use.UseId);
  if (use.UseId == kReservedUserId) return;

  const std::string request = RequestText(kPickCode, use);
  const std::unique_ptr<Connection> connection = OpenForTick(socket, view, reInfo);
  if (!connection) return;
  // The connection stays open until every step of the tick has run.
  const std::string reply = connection->Exchange(request, kPollWaitMs);
  if (!HasCode(reply, kPickCode) || Field(reply, 5, 1) != "0") return;

  const std::string_view code = Field(reply, 6, 6);
  const std::string_view name = Field(reply, 12, 10);
  const std::string_view time = Field(reply, 22, 20);
  const std::string_view price = Field(reply, 42, 30);
  // The server may never deliver this pick again: even when the journal
  // refuses it, the subscriber sees it and hears of it before the error.
  std::exception_ptr journalError;
  try {
    journals.writeInfo(code, name, time, price, session.pickJournalName);
  } catch (...) {
    journalError = std::current_exception();
  }
  view.AddPintRow(code, name, price, time);
  alerts.BeepWav();
  alerts.EnableTimeShow();
  if (journalError) std::rethrow_exception(journalError);
}

}  // namespace morvik
