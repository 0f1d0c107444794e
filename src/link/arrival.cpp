/*
 * Holds back any journal exception so that a refused record still gets shown and announced.
 */
#include "link/arrival.hpp"

#include <exception>

namespace morvik {

void RecordShowAndAnnounce(const std::function<void()>& record, const std::function<void()>& show,
                           Alerts& alerts) {
  std::exception_ptr journalError;
  try {
    record();
  } catch (...) {
    journalError = std::current_exception();
  }
  show();
  alerts.BeepWav();
  alerts.EnableTimeShow();
  // The held exception is rethrown as it was, with its own type.
  if (journalError) std::rethrow_exception(journalError);
}

}  // namespace morvik
