/*
 * Passes the pick-table and bulletin-box calls on to the MainView, trimming every text first; each
 * AddDateInfo also stores its trimmed date and text in dateLines_, so DateInfoText rebuilds the
 * box's text and ClearDateInfo empties the box and the copy together.
 */
#include "store/main_window_content.hpp"

#include "base/text.hpp"

namespace morvik {

void MainWindowContent::InitPintList() { view_.InitPintList(); }

void MainWindowContent::AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                                   std::string_view time) {
  view_.AddPintRow(Trim(code), Trim(name), Trim(price), Trim(time));
}

void MainWindowContent::AddDateInfo(std::string_view date, std::string_view text) {
  std::string dateLine = Trim(date);
  std::string textLine = Trim(text);
  view_.AddDateInfo(dateLine, textLine);
  // Kept only once drawn: the box and what the rules read back never differ.
  dateLines_.push_back(std::move(dateLine));
  dateLines_.push_back(std::move(textLine));
}

void MainWindowContent::ClearDateInfo() {
  view_.ClearDateInfo();
  dateLines_.clear();
}

// Each AddDateInfo call adds two entries, so a date "d" with text "t" gives "d\r\nt\r\n"; with
// nothing added the result is empty.
std::string MainWindowContent::DateInfoText() const {
  std::string text;
  for (const std::string& line : dateLines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void MainWindowContent::SetLabel(Label label, std::string_view text) { view_.SetLabel(label, text); }

}  // namespace morvik
