// Every help dialog and the About box as data: caption, place and size in dialog units, the
// static texts in their rectangles and the place of "OK". The texts are the program's own.
#include "resources/dialogs.h"

#include <cassert>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/embedded_files.h"

namespace lumora {
namespace {

// Every dialog sits this many units below the top of its owner's client area.
constexpr int kDialogTop = 14;

// Builds an item whose rectangle is measured from the dialog's own top left, in dialog units. In
// DIALOG_1 the text starts at x 6 and is 157 wide, so it ends at 163 inside a dialog 164 wide.
// Nothing here checks that a text fits its rectangle or that the rectangle fits the dialog.
DialogItem Text(int x, int y, int width, int height, std::string_view text) {
  return {DialogItemKind::Text, x, y, width, height, text};
}

// Takes the same arguments as Text and differs only in the kind it stores. The rectangle itself is
// not moved, so its x and width must already be right for the dialog.
DialogItem Centred(int x, int y, int width, int height, std::string_view text) {
  return {DialogItemKind::CentredText, x, y, width, height, text};
}

// The numbers that differ from one help dialog to the next; there is no y because Help gives them
// all kDialogTop. okX and okY place the top left of "OK" inside the dialog. The order matters,
// since callers fill it by position: {74, 164, 43, 62, 22} is x 74, width 164, height 43 and "OK"
// at (62, 22).
struct Place {
  int x, width, height, okX, okY;
};

// Joins a Place and its items into one record. The braces fill DialogResource by position, so a
// change to the order of its fields has to be repeated here. The items come by value and are moved
// on, so this step does not copy the vector again. Names and captions are passed as string
// literals, which live as long as the program.
DialogResource Help(std::string_view name, std::string_view caption, Place place,
                    std::vector<DialogItem> texts) {
  return {name,         caption,          place.x,   kDialogTop, place.width,
          place.height, std::move(texts), place.okX, place.okY};
}

// The About box's version line, built once from the build's version.
const std::string& VersionLine() {
  // A local static, so the string exists once and the reference stays valid after the call. It is
  // first built while the dialogs are being built and so is complete before they are; statics are
  // destroyed in reverse order, so it also outlives them.
  static const std::string line = "Version " + std::string(ProgramVersion());
  return line;
}

// Lists the dialogs in the order AllDialogs shows them. All places are set by hand: a longer text
// needs a taller rectangle, and then the items below it, "OK" and the dialog's height have to move
// too. Each x puts the dialog's middle near unit 160, as in DIALOG_2 with 22 + 274 / 2 = 159, so a
// wider dialog needs a smaller x. Neighbouring string literals are joined with nothing between
// them, so every piece but the last must end in its own space.
std::vector<DialogResource> BuildDialogs() {
  // The vector may move its records as it grows, so no pointer or reference into it may be kept
  // until it is finished.
  std::vector<DialogResource> d;
  d.push_back(Help("DIALOG_1", "Frequency Analyses Help", {74, 164, 43, 62, 22},
                   {Text(6, 3, 157, 18,
                         "Analyze how many Times Numbers were drawn during Indicated Number of "
                         "Draws.")}));
  d.push_back(Help(
      "DIALOG_2", "Regression Analyses Help", {22, 274, 151, 117, 132},
      {Text(6, 3, 264, 9,
            "Analyze Frequency and Regression of Drawings for Indicated Number of Draws."),
       Text(6, 16, 254, 18,
            "Colored Text show Regression Factor, Correlation Coefficient, and Frequency "
            "(Expected Frequency in Brackets) of Drawing for Indicated Number."),
       Text(6, 35, 213, 9, "Each Color is attributed to a Particular Number of Tested Draws."),
       Text(6, 45, 259, 18,
            "Positive Regression Factor means Increasing the Number Drawing Frequency in Tested "
            "Drawings, Negative means Decreasing."),
       Text(6, 64, 265, 27,
            "Correlation Coefficient indicates how Closely the Line of Regression is Related to "
            "Actual Increasing or Decreasing of Drawing Frequency. In Brackets Correlation "
            "Coefficient shown in Percents. The Best Possible Correlation = 1 or -1 (100 %)."),
       Text(6, 92, 244, 18,
            "Graphic Representation of Regression for Particular Set of Drawings is shown on "
            "Graph as a Colored Line. Vertical Lines show Actual Drawings."),
       Text(6, 113, 250, 18,
            "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
            "'Number to Test' Menu.")}));
  d.push_back(Help("DIALOG_3", "Conjunction Analyses Help", {68, 182, 69, 71, 47},
                   {Text(6, 3, 177, 18,
                         "Analyze how many Times Numbers were drawn with Particular Number during "
                         "Indicated Number of Draws."),
                    Text(6, 24, 164, 24,
                         "Select Number to test by Clicking the Left Mouse Button over the Number "
                         "or Vertical Line on Graph for that Number.")}));
  d.push_back(Help("DIALOG_4", "'OVERDUE' Chart Analyses Help", {67, 186, 86, 73, 67},
                   {Text(6, 3, 172, 26,
                         "Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in "
                         "Near Future, if there is a Tendency for the Frequencies to become "
                         "'Equal'."),
                    Text(6, 35, 180, 28,
                         "Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very "
                         "Often Recently, and 10 meaning very 'COLD' Number, 'OVERDUE' for "
                         "Drawing(?).")}));
  // The first of three records on one subject, followed by DIALOG_5a and DIALOG_5b. They share no
  // text or sizes, so a change of wording, such as the date of the first draw, has to be made in
  // each, and also in DIALOG_8a and DIALOG_9.
  d.push_back(
      Help("DIALOG_5", "Frequency Chart Help", {67, 187, 52, 73, 34},
           {Text(6, 3, 175, 18,
                 "Analyze Number of Times Numbers were drawn from Friday October 11, 1991 "
                 "to Selected Date."),
            Text(6, 24, 185, 9, "First select End-Date for the Chart, then View the Chart.")}));
  // The two steps under "To select Date:" are set in by using x 12 instead of 6. Their width must
  // allow for that: 12 + 178 = 190 in a dialog 191 wide.
  d.push_back(Help(
      "DIALOG_5a", "Frequency Chart - Select Date Help", {65, 191, 149, 75, 131},
      {Text(6, 3, 172, 18,
            "Analyze Number of Times Numbers were drawn from Friday October 11, 1991 to Selected "
            "Date."),
       Text(6, 23, 118, 9, "First select End-Date for the Chart."),
       Text(6, 35, 53, 9, "To select Date:"),
       Text(12, 47, 169, 27,
            "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 "
            "Draws Back or Forward, or/and"),
       Text(12, 73, 178, 36,
            "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
            "Draw Ahead,8 Draws Ahead, to First Entered Draw (Friday October 11, 1991), or to "
            "Last Entered Draw."),
       Text(6, 115, 169, 18,
            "When Date is selected click on 'View Chart' Button to View the Chart.")}));
  d.push_back(Help("DIALOG_5b", "Frequency Chart Help", {67, 181, 42, 70, 23},
                   {Text(6, 3, 172, 18,
                         "Analyze Number of Times Numbers were drawn from Friday October 11, 1991 "
                         "to Selected Date.")}));
  d.push_back(Help("DIALOG_6", "'PATTERNS' Analyses Help", {63, 197, 86, 78, 67},
                   {Text(6, 3, 173, 9, "Analyze 'Patterns' composed from Past 260 Draws."),
                    Text(6, 17, 189, 27,
                         "Each Small Vertical Magenta Line represents one Draw of a Number. "
                         "Numbers are each in One Row of Magenta Lines. Indicated Number is "
                         "Highlighted with Yellow Color."),
                    Text(6, 49, 184, 18,
                         "To change Indicated Number click the Left Mouse Button over the Row or "
                         "Draw of Interest.")}));
  d.push_back(
      Help("DIALOG_7", "Enter New or Change Old Data Help", {95, 132, 74, 46, 54},
           {Text(6, 3, 116, 18, "Entering Numbers of New Draw or Changing Number(s) of Old Data."),
            Text(6, 25, 123, 27,
                 "First Select Date for Input, then Enter New or Change Old Number(s), and "
                 "Finally Save the Input.")}));
  d.push_back(Help(
      "DIALOG_7a", "Enter New or Change Old Data - Select Date Help", {57, 207, 112, 83, 92},
      {Text(6, 3, 198, 9, "Enter New or Change Old Number(s) (up to 260 Draws Back)."),
       Text(6, 16, 102, 9, "First select Date for Changes."),
       Text(17, 29, 58, 9, "To select Date:"),
       Text(17, 42, 177, 27,
            "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
            "Draw Ahead, 8 Draws Ahead, or to Last Entered Draw."),
       Text(6, 74, 192, 18,
            "When Date is selected click on 'Enter/Change Data' Button to do the Input.")}));
  // The widest of the dialogs: from x 19 it reaches 19 + 280 = 299 units.
  d.push_back(Help(
      "DIALOG_7b", "Enter New or Change Old Data Help", {19, 280, 121, 120, 103},
      {Text(6, 3, 181, 9, "Enter New or Change Old Numbers for Selected Date."),
       Text(6, 17, 250, 18,
            "New Numbers: to enter Number click Left Mouse Button over the Number. Selected "
            "Number will be inside Red Rectangle."),
       Text(6, 38, 262, 27,
            "Old Numbers: to change Number First deselect Unwanted Number by clicking Left Mouse "
            "Button over the Number. Red Rectangle should disappear. Select New Number by "
            "Clicking Left Mouse Button over Desired Number."),
       Text(6, 62, 260, 9, "Selected Number will be Inside a Red Rectangle."),
       Text(6, 74, 265, 27,
            "When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. "
            "Now, save New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon "
            "Entering just Click 'Exit without Saving' Button.")}));
  d.push_back(Help(
      "DIALOG_8", "Archives and Trend Graph Help", {86, 149, 63, 54, 42},
      {Text(6, 3, 143, 18, "Analyze Frequency Trend Graph of Number Drawing from Selected Date."),
       Text(6, 24, 140, 18, "First select Start-Date for Graph, then View the Graph.")}));
  // The last text ends at 112 + 18 = 130, just where "OK" begins, so another line here means
  // moving okY and raising the height.
  d.push_back(Help(
      "DIALOG_8a", "Archives and Trend Graph - Select Date Help", {65, 190, 151, 75, 130},
      {Text(6, 3, 170, 18, "Analyze Frequency Trend of Numbers Drawing from Selected Date."),
       Text(6, 27, 122, 9, "First select Start-Date for the Graph."),
       Text(6, 39, 57, 9, "To select Date:"),
       Text(10, 49, 165, 27,
            "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 "
            "Draws Back or Forward, or/and"),
       Text(10, 74, 176, 36,
            "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 "
            "Draw Ahead, 8 Draws Ahead, to First Entered Draw (Friday October 11, 1991), or to "
            "the Last Entered Draw."),
       Text(6, 112, 167, 18,
            "When Date is Selected click on 'View Graph' Button to View the Graph.")}));
  d.push_back(
      Help("DIALOG_8b", "Trend Graph Help", {76, 169, 102, 64, 83},
           {Text(6, 3, 141, 17,
                 "Graph shows Frequency Trend of Number Drawing between two Indicated Dates."),
            Text(6, 25, 164, 27,
                 "When Red Line goes Up, it means the Frequency of Drawing a Particular Number was "
                 "Increasing, when it goes Down, Frequency was Decreasing."),
            Text(6, 55, 128, 27,
                 "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
                 "'Number to Test' Menu.")}));
  // The choices stand in three columns, at x 15, 82 and 152. On the first row the label takes the
  // first column, ending at 6 + 71 = 77, so choice 1 starts in the second.
  d.push_back(Help(
      "DIALOG_9", "Skipping Habit Table Help", {54, 217, 117, 88, 96},
      {Text(6, 4, 205, 18,
            "Analyze Skipping Habit of Drawing of Particular Number during Indicated Number of "
            "Draws."),
       Text(6, 27, 195, 9, "Select Number of Draws from 'Draws to Test' Pop-Up Menu."),
       Text(6, 40, 71, 9, "Possible Selections:"), Text(82, 40, 62, 9, "1. Past 260 Draws"),
       Text(152, 40, 63, 9, "2. Past 130 Draws"), Text(15, 52, 59, 9, "3. Past 65 Draws"),
       Text(82, 52, 60, 9, "4. Past 30 Draws"), Text(152, 52, 60, 9, "5. Past 15 Draws"),
       Text(15, 64, 122, 9, "6. Since Friday October 11, 1991"),
       Text(6, 77, 200, 18,
            "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
            "'Number to Test' Menu.")}));
  d.push_back(Help("DIALOG_0", "Random Number Generator Help", {79, 163, 61, 61, 38},
                   {Text(6, 3, 129, 9, "Generate a Set of 5 Random Numbers."),
                    Text(6, 16, 155, 18,
                         "To generate New Set of Random Numbers click on 'Generate New Random "
                         "Numbers' Button.")}));
  // The only dialog with items other than plain text, so some are written out as DialogItem values
  // with their kind. The items line up by hand on the dialog's middle, 141 / 2 = 70.5: the icon's
  // is 62 + 16 / 2 = 70 and the version line's 44 + 52 / 2 = 70. The space that ends the caption
  // does not affect lookups, which compare the name.
  d.push_back(Help("About", "About ", {89, 141, 145, 50, 121},
                   {{DialogItemKind::Frame, 5, 8, 131, 106, {}},
                    Centred(9, 15, 123, 9, "Lumora 'Vantle 5' Lottery Analyzer"),
                    {DialogItemKind::VersionText, 44, 26, 52, 10, VersionLine()},
                    // The icon is 32 x 32 pixels, 16 x 16 units.
                    {DialogItemKind::Icon, 62, 40, 16, 16, "LU"},
                    Centred(20, 64, 100, 10, "for MS-Windows 3.0 and Up")}));
  return d;
}

// Joins a command to a dialog by name, so the order in which BuildDialogs adds them does not
// matter. For the main help commands the dialog's digit is the last digit of the command less 108:
// 109 gives 1, 117 gives 9 and 118 gives 10, hence DIALOG_0. A further page adds a digit to the
// command and a letter to the name, as 1131 and DIALOG_5a do for 113.
struct CommandDialog {
  int command;
  std::string_view dialog;
};

// Which dialog each help or About command opens; the same caption may stand on two dialogs.
constexpr CommandDialog kCommandDialogs[] = {
    {109, "DIALOG_1"},   {110, "DIALOG_2"},   {111, "DIALOG_3"},   {112, "DIALOG_4"},
    {113, "DIALOG_5"},   {1131, "DIALOG_5a"}, {1132, "DIALOG_5b"}, {114, "DIALOG_6"},
    {115, "DIALOG_7"},   {1151, "DIALOG_7a"}, {1152, "DIALOG_7b"}, {116, "DIALOG_8"},
    {1161, "DIALOG_8a"}, {1162, "DIALOG_8b"}, {117, "DIALOG_9"},   {118, "DIALOG_0"},
    {12, "About"},
};

}  // namespace

// The first call builds the table and later calls return a view of the same one. It is never
// changed afterwards, so pointers and references to its records stay valid until the program's
// statics are destroyed. BuildDialogs must not call this, directly or through DialogNamed, because
// the static would still be under construction.
std::span<const DialogResource> AllDialogs() {
  static const std::vector<DialogResource> dialogs = BuildDialogs();
  return dialogs;
}

// For names fixed in the program, where a miss is a programming error and not a case to handle.
// The comparison is exact, including case: "DIALOG_5a" is found, "DIALOG_5A" is not.
const DialogResource& DialogNamed(std::string_view name) {
  for (const DialogResource& dialog : AllDialogs()) {
    if (dialog.name == name) return dialog;
  }
  assert(false && "unknown dialog resource");
  // With NDEBUG the assert is compiled out; abort still ends the program there, as there is no
  // record to return a reference to.
  std::abort();
}

// Goes from command to name and from name to record: 1131 gives "DIALOG_5a", then that record's
// address. The pointer leads into the shared table, so the caller must not delete it. A name in
// kCommandDialogs that no dialog bears is not noticed at start; it aborts in DialogNamed when its
// command is first looked up.
const DialogResource* DialogForCommand(int id) {
  for (const CommandDialog& entry : kCommandDialogs) {
    if (entry.command == id) return &DialogNamed(entry.dialog);
  }
  // A command that opens no dialog is an ordinary answer here, unlike an unknown name in
  // DialogNamed, so callers have to test for null.
  return nullptr;
}

}  // namespace lumora
