/*
 * One pick-poll tick: a request for the session's user, then a reply with the pick code and status
 * 0 is cut into fixed fields, journalled, shown as a table row and announced.
 */
#include "link/pick_poll.hpp"

#include <memory>
#include <string>

#include "base/text.hpp"
#include "link/arrival.hpp"
#include "link/connect.hpp"

namespace morvik {

void TimReInfoTimer(Session& session, ClientSocket& socket, Journals& journals, MainWindowContent& content,
                    Alerts& alerts, Timer& reInfo) {
  const TUseInfo& use = session.useInfo;
  // Set on every tick, before the reserved-user check, so the name follows the current user even
  // when nothing is asked.
  session.pickJournalName = PickJournalName(use.UseId);
  if (use.UseId == kReservedUserId) return;

  const std::string request = RequestText(kPickCode, use);
  const std::unique_ptr<Connection> connection = OpenForTick(socket, content, reInfo);
  if (!connection) return;
  // The connection stays open until every step of the tick has run.
  const std::string reply = connection->Exchange(request, kPollWaitMs);
  if (!HasCode(reply, kPickCode) || Field(reply, 5, 1) != "0") return;

  const std::string_view code = Field(reply, 6, 6);
  const std::string_view name = Field(reply, 12, 10);
  const std::string_view time = Field(reply, 22, 20);
  const std::string_view price = Field(reply, 42, 30);
  // The journal takes time before price, the table row price before time.
  RecordShowAndAnnounce([&] { journals.writeInfo(code, name, time, price, session.pickJournalName); },
                        [&] { content.AddPintRow(code, name, price, time); }, alerts);
}

}  // namespace morvik
