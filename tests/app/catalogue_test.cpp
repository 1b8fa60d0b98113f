// What must hold of the method catalogue (methods/catalogue.h) and of what
// the upper layers build from it: every method has its form, its file dialog
// and help topics, its command, name and keys are its own, and the
// Applications menu reaches each method once. The rows themselves are not
// restated here; the screens they give are the snapshots of
// form_layouts_test.cpp and method_desktop_test.cpp.

#include "methods/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/form_dialog.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/core/stream.h"
#include "platform/tui/core/text.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "platform/tui/help/help_file.h"
#include "resources/forms.h"
#include "resources/menu_data.h"
#include "resources/workflow_dialogs.h"

namespace sumvelta {
namespace {

// The commands of a menu and its submenus, each with the menu it stands in.
void CollectCommands(const std::vector<MenuEntry>& items, const std::string& where,
                     std::multimap<std::uint16_t, std::string>& commands) {
  for (const MenuEntry& item : items) {
    if (item.kind == MenuEntry::Kind::kCommand) commands.emplace(item.command, where);
    if (item.kind == MenuEntry::Kind::kSubmenu) {
      CollectCommands(item.items, where + " > " + std::string(item.title), commands);
    }
  }
}

const MenuEntry& ApplicationsMenu() {
  for (const MenuEntry& menu : MenuBarData()) {
    if (menu.title == "~A~pplications") return menu;
  }
  ADD_FAILURE() << "no Applications menu";
  static const MenuEntry none;
  return none;
}

TEST(MethodCatalogue, NamesCommandsAndKeysBelongToOneMethodEach) {
  std::set<std::string_view> batch_names, form_keys, file_dialog_keys;
  std::set<std::uint16_t> commands;
  for (const MethodInfo& m : AllMethods()) {
    EXPECT_TRUE(batch_names.insert(m.batch_name).second) << m.batch_name;
    EXPECT_TRUE(commands.insert(m.command).second) << m.batch_name;
    EXPECT_TRUE(form_keys.insert(m.form_key).second) << m.batch_name;
    EXPECT_TRUE(file_dialog_keys.insert(m.file_dialog_key).second) << m.batch_name;
    EXPECT_NE(m.procedure, nullptr) << m.batch_name;
    EXPECT_EQ(FindMethod(m.batch_name), &m);
    EXPECT_EQ(FindMethodByCommand(m.command), &m);
  }
  // No other command of the menu bar runs a method, and no method command
  // stands in two places.
  std::multimap<std::uint16_t, std::string> menu_commands;
  CollectCommands(MenuBarData(), "menu bar", menu_commands);
  for (const MethodInfo& m : AllMethods()) {
    EXPECT_EQ(menu_commands.count(m.command), 1u) << m.batch_name;
  }
  for (const auto& [command, where] : menu_commands) {
    if (FindMethodByCommand(command) != nullptr) {
      EXPECT_NE(where.find("~A~pplications"), std::string::npos) << command << " in " << where;
    }
  }
}

// Every item of the Applications menu runs a method, and the hot keys of
// each menu are distinct.
TEST(MethodCatalogue, EveryApplicationsItemRunsAMethodAndEveryMenuHasDistinctHotKeys) {
  std::set<const MethodInfo*> reached;
  const auto visit = [&](const auto& self, const MenuEntry& menu) -> void {
    std::set<char> keys;
    for (const MenuEntry& item : menu.items) {
      if (item.kind == MenuEntry::Kind::kSeparator) continue;
      const char key = tui::UpCase(tui::HotKey(item.title));
      EXPECT_NE(key, 0) << item.title << " has no hot key";
      EXPECT_TRUE(keys.insert(key).second) << item.title << ": hot key taken in " << menu.title;
      if (item.kind == MenuEntry::Kind::kSubmenu) {
        self(self, item);
        continue;
      }
      const MethodInfo* method = FindMethodByCommand(item.command);
      ASSERT_NE(method, nullptr) << item.title << " runs no method";
      EXPECT_TRUE(reached.insert(method).second) << item.title;
      EXPECT_EQ(item.help, method->help.menu_item) << item.title;
    }
  };
  visit(visit, ApplicationsMenu());
  EXPECT_EQ(reached.size(), kMethodCount) << "a method no menu item reaches";
}

// The form a method's key loads is its kind's type with its kind's fields,
// a Graph button where the method has a graph, and distinct hot keys.
TEST(MethodCatalogue, EveryMethodHasItsFormAndItsFileDialog) {
  for (const MethodInfo& m : AllMethods()) {
    SCOPED_TRACE(std::string(m.batch_name));
    std::unique_ptr<tui::TDialog> loaded = LoadWorkflowDialog(m.form_key);
    auto* form = dynamic_cast<TFormDialog*>(loaded.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->fields().size(), FormLayoutOf(m.form).fields.size());
    EXPECT_TRUE(form->Valid(tui::cmValid));
    EXPECT_EQ(form->title, m.form_title);
    EXPECT_EQ(form->helpCtx, m.help.form);
    std::set<char> keys;
    bool graph_button = false;
    for (const auto& v : form->subviews()) {
      std::string text;
      if (const auto* label = dynamic_cast<const tui::TLabel*>(v.get())) text = label->text;
      if (const auto* button = dynamic_cast<const tui::TButton*>(v.get())) {
        text = button->title;
        graph_button = graph_button || button->command == kGraphCommand;
      }
      if (text.empty()) continue;
      EXPECT_TRUE(keys.insert(tui::UpCase(tui::HotKey(text))).second) << text;
    }
    EXPECT_EQ(graph_button, m.graph != GraphKind::kNone);

    std::unique_ptr<tui::TDialog> file = LoadWorkflowDialog(m.file_dialog_key);
    auto* dialog = dynamic_cast<tui::TFileDialog*>(file.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, m.file_dialog_title);
    EXPECT_EQ(dialog->helpCtx, m.help.file_dialog);
  }
}

// The stream ids of the form types are distinct and none is taken by
// another type: registering them all succeeds.
TEST(MethodCatalogue, FormTypesHaveTheirOwnStreamIds) {
  std::set<std::uint16_t> ids;
  for (const FormLayout& layout : kFormLayouts) EXPECT_TRUE(ids.insert(layout.stream_id).second);
  EXPECT_NO_THROW(RegisterFormDialogTypes());
  const auto form = LoadForm(Method(MethodId::kMatrixSubtraction).form_key);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(tui::StreamIdOf(*form), FormLayoutOf(FormKind::kMatrixSum).stream_id);
}

// Each help context a method gives its menu item, file dialog, form and
// fields has a topic in the built help file.
TEST(MethodCatalogue, EveryHelpContextHasATopic) {
  std::string why;
  const auto help = tui::THelpFile::Open(std::string(SUMVELTA_BINARY_DIR) + "/VELTHELP.HLP", &why);
  ASSERT_TRUE(help) << why;
  for (const MethodInfo& m : AllMethods()) {
    const std::string name(m.batch_name);
    EXPECT_NE(help->Find(m.help.menu_item), nullptr) << name << " menu item";
    EXPECT_NE(help->Find(m.help.file_dialog), nullptr) << name << " file dialog";
    EXPECT_NE(help->Find(m.help.form), nullptr) << name << " form";
    for (const FormField& field : FormLayoutOf(m.form).fields) {
      EXPECT_NE(help->Find(field.help), nullptr) << name << " " << field.label;
    }
  }
}

}  // namespace
}  // namespace sumvelta
