// What the main window shows, as the rules keep it. Every text meant for the
// pick table and the bulletin box is trimmed here, once, and the bulletin
// box's lines are held here, so the rules can read them back; the MainView
// behind it only draws. The core reaches the main window through this alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ports/ports.hpp"

namespace morvik {

class MainWindowContent {
 public:
  explicit MainWindowContent(MainView& view) : view_(view) {}

  // Resets the pick table to its heading row.
  void InitPintList();
  // Appends a row of the trimmed code, name, price and time.
  void AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                  std::string_view time);

  // Appends two lines to the bulletin box: the trimmed date, the trimmed text.
  void AddDateInfo(std::string_view date, std::string_view text);
  void ClearDateInfo();
  // The whole text of the bulletin box, every line followed by CR LF.
  std::string DateInfoText() const;

  void SetLabel(Label label, std::string_view text);

 private:
  MainView& view_;
  std::vector<std::string> dateLines_;
};

}  // namespace morvik
