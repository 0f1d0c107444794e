// The pick poll: one 7302 exchange at every tick of TimReInfo.
#pragma once

#include "link/session.hpp"
#include "ports/ports.hpp"
#include "store/journals.hpp"

namespace morvik {

// One tick. A pick the server delivers goes into the pick journal, the pick
// table, the chime and the re-show timer, in that order. A server that cannot
// be reached switches reInfo off for the rest of the run and says so on the
// net label. Transport errors propagate; so does a journal that cannot be
// written, but only once the pick has been shown and announced.
void TimReInfoTimer(Session& session, ClientSocket& socket, Journals& journals, MainWindowContent& content,
                    Alerts& alerts, Timer& reInfo);

}  // namespace morvik
