// The daily bulletin schedule: one 7303 exchange at every tick of TimDate
// from 15:00 local time on.
#pragma once

#include "link/session.hpp"
#include "ports/ports.hpp"
#include "store/journals.hpp"

namespace morvik {

// One tick. Before 15:00 nothing happens. The reserved user asks only while
// the bulletin box is empty or not dated today or later; an outdated box is
// emptied and its journal purged first. A delivered bulletin goes into the
// bulletin journal, the box, the chime and the re-show timer, in that order.
// A server that cannot be reached switches date off for the rest of the run.
// Transport errors propagate; so does a journal that cannot be written, but
// only once the bulletin has been shown and announced.
void TimDateTimer(Session& session, ClientSocket& socket, Journals& journals, MainWindowContent& content,
                  Alerts& alerts, Timer& date, const Clock& clock);

// Whether the reserved user's bulletin box shows a bulletin dated today or
// later. The date is the first 10 bytes of the box's first line, trimmed; a
// box whose first line carries no date is not current.
bool BulletinBoxIsCurrent(std::string_view boxText, const DateTime& now);

}  // namespace morvik
