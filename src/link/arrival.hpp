// The road of a pick or a bulletin that the server delivered.
#pragma once

#include <functional>

#include "ports/ports.hpp"

namespace morvik {

// Records the arrival in its journal, shows it in the table or the box,
// sounds the chime and starts the window's timed return, in that order. The
// server may never deliver it again, so a journal that refuses it keeps it
// neither from the screen nor from the chime: the journal's error is raised
// only once the arrival has been shown and announced. An error while showing
// propagates at once.
void RecordShowAndAnnounce(const std::function<void()>& record, const std::function<void()>& show,
                           Alerts& alerts);

}  // namespace morvik
