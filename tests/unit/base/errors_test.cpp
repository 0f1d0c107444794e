/*
 * Checks three error helpers. StrToInt converts text to an integer strictly and throws
 * EConvertError with a fixed message. ErrorReportText adds a full stop only after a last byte that
 * sorts after '.'. RunReportingErrors runs a job, hands the message of any escaping exception to a
 * reporter, and says whether the job finished.
 */
#include "base/errors.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace morvik {
namespace {

TEST(StrToInt, ReadsDecimalWholeNumbers) {
  EXPECT_EQ(StrToInt("1898"), 1898);
  EXPECT_EQ(StrToInt("-7"), -7);
  EXPECT_EQ(StrToInt("+7"), 7);
}

TEST(StrToInt, RejectsEverythingElseWithTheConversionMessage) {
  // Too many digits fail with the same message as malformed text, so callers cannot tell overflow
  // from bad input.
  for (const char* text : {"", " 1", "1 ", "12a", "0x10", "+-1", "99999999999", "-"}) {
    try {
      StrToInt(text);
      // Reached only when StrToInt returned instead of throwing.
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid integer value");
    }
  }
}

TEST(ErrorReportText, AddsAFullStopOnlyAfterBytesThatSortAfterIt) {
  EXPECT_EQ(ErrorReportText("Stream read error"), "Stream read error.");
  EXPECT_EQ(ErrorReportText("'' is not a valid integer value"), "'' is not a valid integer value.");
  EXPECT_EQ(ErrorReportText("Done."), "Done.");
  EXPECT_EQ(ErrorReportText("wait!"), "wait!");                         // '!' sorts before '.'
  EXPECT_EQ(ErrorReportText("ends in \xA3\xA1"), "ends in \xA3\xA1.");  // GBK bytes sort after '.'
  // Empty text has no last byte, so no stop is added.
  EXPECT_EQ(ErrorReportText(""), "");
}

TEST(RunReportingErrors, ReportsTheMessageOfAnErrorThatLeavesTheHandlerAndGoesOn) {
  std::vector<std::string> reported;
  const auto report = [&](std::string_view message) { reported.emplace_back(message); };

  // True means the job finished. False follows a report, and both the project's own error and a
  // standard exception reach the reporter.
  EXPECT_TRUE(RunReportingErrors([] {}, report));
  EXPECT_FALSE(RunReportingErrors([] { throw EConvertError("'x' is not a valid integer value"); }, report));
  EXPECT_FALSE(RunReportingErrors([] { throw std::runtime_error("bad"); }, report));
  // Messages arrive unchanged and in order, with no full stop added at this stage.
  EXPECT_EQ(reported, (std::vector<std::string>{"'x' is not a valid integer value", "bad"}));
}

}  // namespace
}  // namespace morvik
