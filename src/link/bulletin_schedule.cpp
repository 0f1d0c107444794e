#include "link/bulletin_schedule.hpp"

#include <memory>
#include <string>

#include "base/text.hpp"
#include "link/arrival.hpp"
#include "link/connect.hpp"

namespace morvik {

namespace {
constexpr int kFirstAskingHour = 15;
}  // namespace

bool BulletinBoxIsCurrent(std::string_view boxText, const DateTime& now) {
  const std::string firstLine = Trim(boxText.substr(0, boxText.find_first_of("\r\n")));
  const auto boxDate = ParseDateTime(std::string(Field(firstLine, 1, 10)) + " 00:00:00");
  if (!boxDate) return false;
  const DateTime today{now.year, now.month, now.day, 0, 0, 0, 0};
  return *boxDate >= today;
}

void TimDateTimer(Session& session, ClientSocket& socket, Journals& journals, MainWindowContent& content,
                  Alerts& alerts, Timer& date, const Clock& clock) {
  if (clock.LocalNow().hour < kFirstAskingHour) return;

  const TUseInfo& use = session.useInfo;
  // The reserved user's box is its record of what has arrived: a current box
  // means there is nothing to ask for today.
  if (use.UseId == kReservedUserId) {
    const std::string boxText = content.DateInfoText();
    if (!Trim(boxText).empty()) {
      if (BulletinBoxIsCurrent(boxText, clock.LocalNow())) return;
      content.ClearDateInfo();
      journals.DeleteDate(session.bulletinJournalName);
    }
  }

  const std::string request = RequestText(kBulletinCode, use);
  const std::unique_ptr<Connection> connection = OpenForTick(socket, content, date);
  if (!connection) return;
  // The connection stays open until every step of the tick has run.
  const std::string reply = connection->Exchange(request, kScheduleWaitMs);
  if (!HasCode(reply, kBulletinCode) || Field(reply, 5, 1) != "0") return;

  const std::string_view bulletinDate = Field(reply, 6, 20);
  const std::string_view text = Field(reply, 26, 200);
  session.bulletinJournalName = BulletinJournalName(use.UseId);
  RecordShowAndAnnounce([&] { journals.writeDate(bulletinDate, text, session.bulletinJournalName); },
                        [&] { content.AddDateInfo(bulletinDate, text); }, alerts);
}

}  // namespace morvik
