/*
 * Builds three constant tables, the menu bar and two status lines, that other code turns into
 * views. The small helpers each fill one kind of MenuEntry, and MenuBarData nests their results
 * into a tree, taking the numerical methods' titles, commands and help numbers from the method
 * catalogue. Each table is a function-local static, made on the first call and handed out by const
 * reference from then on. Entries hold string views, so the texts behind them must outlive the
 * tables; the literals used here do. Shortcut keys appear both in the menu tree and in the status
 * tables, so a changed key has to be changed in each.
 */
#include "resources/menu_data.h"

#include "resources/commands.h"

namespace sumvelta {

namespace {
using K = MenuEntry::Kind;

// The defaults describe an enabled item without a shortcut, so most entries need only a title, a
// command and a help number.
MenuEntry Item(std::string_view title, std::uint16_t command, std::uint16_t help,
               std::uint16_t key = 0, std::string_view key_text = {}, bool disabled = false) {
  // The initializer follows the field order of MenuEntry, where key and key_text come before help,
  // while the parameters put help first. Both numbers have the same type, so swapping them would
  // still compile.
  return {K::kCommand, title, command, key, key_text, help, disabled, {}};
}
// A method's item: its title, command and help from the catalogue.
MenuEntry MethodItem(MethodId id) {
  const MethodInfo& method = Method(id);
  // No key is passed, so a method's item has no shortcut: its key is 0 and its key text empty.
  return Item(method.menu_title, method.command, method.help.menu_item);
}
// Only the kind matters to MakeItem here; the zeros and empty values just fill the remaining
// fields.
MenuEntry Separator() {
  return {K::kSeparator, {}, 0, 0, {}, 0, false, {}};
}
// Items may themselves be submenus, as under Applications, and MakeItem descends through them
// recursively. The command stays 0 because choosing a submenu only opens it.
MenuEntry Submenu(std::string_view title, std::uint16_t help, std::vector<MenuEntry> items) {
  return {K::kSubmenu, title, 0, 0, {}, help, false, std::move(items)};
}
}  // namespace

// Within each menu, the titles written out here mark different hot letters, which is why the
// tildes are not always around the first one: in Edit, Copy has C, so Cut marks t and Clear marks
// l. A new item needs a letter still free in its menu.
const std::vector<MenuEntry>& MenuBarData() {
  static const std::vector<MenuEntry> bar = {
      Submenu("~F~ile", 5,
              {Item("~N~ew", cmNew, 65281), Item("~O~pen...", cmOpen, 65282, kbF3, "F3"),
               Item("~S~ave", cmSave, 65283, kbF2, "F2"), Item("S~a~ve as...", cmSaveAs, 65284),
               Separator(), Item("~P~rint", cmPrintFile, 6, kbAltP, "Alt-P"), Separator(),
               Item("~C~hange dir...", cmChangeDir, 65286), Item("~D~OS shell", cmDosShell, 65287),
               Item("E~x~it", cmQuit, 65288, kbAltX, "Alt+X")}),
      Submenu("~T~ools", 2,
              {Item("~A~bout", cmAbout, 3),
               Item("~R~un File in Window", cmRunFileInWindow, 20, kbCtrlF9, "Ctrl+F9"),
               Item("~G~raph of Last Run", cmGraphLastRun, 25, kbF9, "F9"),
               Item("Save Run as ~H~TML...", cmSaveRunAsHtml, 26)}),
      Submenu(
          "~A~pplications", 50,
          {Submenu("~S~ingle Variable Equations", 51,
                   {MethodItem(MethodId::kBisection), Separator(), MethodItem(MethodId::kHorner)}),
           Submenu("~I~nterpolation Methods", 88, {MethodItem(MethodId::kNeville)}),
           Submenu("~N~umerical Integration", 113, {MethodItem(MethodId::kSimpson)}),
           Submenu("~O~.D.E. Initial Value Problems", 139, {MethodItem(MethodId::kEuler)}),
           Submenu("Matri~x~ Algebra", 164,
                   {MethodItem(MethodId::kMatrixAddition), MethodItem(MethodId::kMatrixSubtraction),
                    MethodItem(MethodId::kMatrixMultiplication)}),
           Submenu("~L~inear System Direct Methods", 190,
                   {MethodItem(MethodId::kGaussianElimination)}),
           Submenu("~A~pproximation Theory", 225, {MethodItem(MethodId::kLeastSquares)}),
           Submenu("~E~igenValue Approximation", 241, {MethodItem(MethodId::kPowerMethod)}),
           Submenu("NonLinear S~y~stem Solution", 269, {MethodItem(MethodId::kNewtonSystems)}),
           Submenu("O.D.E. ~B~oundary Value Methods", 284, {MethodItem(MethodId::kLinearShooting)}),
           Submenu("P.D.E. N~u~merical Solutions", 302, {MethodItem(MethodId::kPoisson)})}),
      Submenu(
          "~E~dit", 7,
          {Item("~U~ndo", cmUndo, 65296, kbAltBack), Separator(),
           Item("Cu~t~", cmCut, 65297, kbShiftDel, "Shift+Del"),
           Item("~C~opy", cmCopy, 65298, kbCtrlIns, "Ctrl+Ins"),
           Item("~P~aste", cmPaste, 65299, kbShiftIns, "Shift+Ins"),
           Item("C~l~ear", cmClear, 65300, kbCtrlDel, "Ctrl+Del"), Separator(),
           Item("~S~how clipboard", cmShowClipboard, 8), Item("Copy ~a~s CSV", cmCopyAsCsv, 24)}),
      Submenu("~S~earch", 10,
              {Item("~F~ind...", cmFind, 11), Item("~R~eplace...", cmReplace, 12),
               Item("~S~earch again", cmSearchAgain, 13)}),
      Submenu("~W~indow", 9,
              {Item("~T~ile", cmTile, 65312), Item("C~a~scade", cmCascade, 65313), Separator(),
               Item("~S~ize/Move", cmResize, 65315, kbCtrlF5, "Ctrl+F5", true),
               Item("~Z~oom", cmZoom, 65316, kbF5, "F5", true),
               Item("~N~ext", cmNext, 65317, kbF6, "F6", true),
               Item("~P~revious", cmPrev, 65318, kbShiftF6, "Shift+F6", true),
               Item("~C~lose", cmClose, 65319, kbAltF3, "Alt+F3", true)}),
      Submenu("~O~ptions", 14,
              {Item("~M~ouse...", cmMouseOptions, 16), Item("~C~olors...", cmColors, 17),
               Item("Report ~D~etail...", cmReportDetail, 23), Separator(),
               Item("~S~ave desktop", cmSaveDesktop, 18),
               Item("~R~etrieve desktop", cmRetrieveDesktop, 19), Separator(),
               Item("~T~oggle video", cmToggleVideo, 15)}),
  };
  return bar;
}

// F1, F4 and F10 are bound here but in no menu item, so dropping one of those entries removes the
// binding from these tables altogether.
const std::vector<StatusEntry>& StatusLineData() {
  // clang-format off
  static const std::vector<StatusEntry> line = {
      {"~Alt-X~ Exit", kbAltX, cmQuit},      {"~F1~ Help", kbF1, cmHelp},
      {"~F3~ Open", kbF3, cmOpen},           {"~Alt-F3~ Close", kbAltF3, cmClose},
      {"~F4~ Calculator", kbF4, cmCalculator}, {"~F5~ Zoom", kbF5, cmZoom},
      {"~F10~ Menu", kbF10, cmMenu},         {"", kbCtrlF5, cmResize},
  };
  // clang-format on
  return line;
}

// A complete table, not an addition to StatusLineData: StatusDefs converts one table by itself, so
// an entry added to the ordinary line must be repeated here to stay available while the report is
// in front.
const std::vector<StatusEntry>& ReportStatusLineData() {
  // F9 takes the place of F5's label; F5 still zooms.
  // clang-format off
  static const std::vector<StatusEntry> line = {
      {"~Alt-X~ Exit", kbAltX, cmQuit},      {"~F1~ Help", kbF1, cmHelp},
      {"~F3~ Open", kbF3, cmOpen},           {"~Alt-F3~ Close", kbAltF3, cmClose},
      {"~F4~ Calculator", kbF4, cmCalculator}, {"~F9~ Graph", kbF9, cmGraphLastRun},
      {"~F10~ Menu", kbF10, cmMenu},         {"", kbF5, cmZoom},
      {"", kbCtrlF5, cmResize},
  };
  // clang-format on
  return line;
}

}  // namespace sumvelta
