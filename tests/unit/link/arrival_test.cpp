/*
 * Checks RecordShowAndAnnounce, which records, shows, chimes and then starts the timed return. A
 * journal failure is held until showing and both alerts are done and is raised afterwards. A view
 * failure stops everything at once and wins over a journal failure already pending. Each case
 * gathers all steps in one list so their order can be compared.
 */
#include "link/arrival.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.hpp"
#include "support/fakes.hpp"

namespace morvik {
namespace {

using Steps = std::vector<std::string>;

// Notes every step of an arrival in one list, the chime and the timed return
// included.
struct StepAlerts : Alerts {
  // Holds a reference to the test's list, so alert calls sit among the record and show steps.
  explicit StepAlerts(Steps& noted) : steps(noted) {}
  void BeepWav() override { steps.push_back("BeepWav"); }
  void EnableTimeShow() override { steps.push_back("EnableTimeShow"); }
  Steps& steps;
};

TEST(Arrival, IsRecordedShownAndAnnouncedInOrderAndAJournalErrorComesLast) {
  struct Case {
    const char* name;
    bool journalRefuses;
    bool viewRefuses;
    Steps steps;
    const char* error;  // the message that leaves, if any
  };
  const Case cases[] = {
      {"all well", false, false, {"record", "show", "BeepWav", "EnableTimeShow"}, nullptr},
      {"journal refuses", true, false, {"record", "show", "BeepWav", "EnableTimeShow"}, "journal full"},
      {"view refuses", false, true, {"record", "show"}, "view broken"},
      {"both refuse", true, true, {"record", "show"}, "view broken"},
  };
  for (const Case& c : cases) {
    Steps steps;
    StepAlerts alerts(steps);
    const auto record = [&] {
      steps.push_back("record");
      // Thrown after noting the step, so the list shows the record step was attempted.
      if (c.journalRefuses) throw EInOutError("journal full");
    };
    const auto show = [&] {
      steps.push_back("show");
      if (c.viewRefuses) throw Exception("view broken");
    };

    std::string error;
    try {
      RecordShowAndAnnounce(record, show, alerts);
    } catch (const Exception& e) {
      // Exceptions are caught by their common base, so either kind of failure reaches this point.
      error = e.Message();
    }

    EXPECT_EQ(steps, c.steps) << c.name;
    // A null error means nothing should escape, which is compared as an empty message.
    EXPECT_EQ(error, c.error != nullptr ? c.error : "") << c.name;
  }
}

}  // namespace
}  // namespace morvik
