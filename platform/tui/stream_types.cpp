/*
 * Pairs classes of the windowing layer with their stream ids, one RegisterType call for each
 * class. The headers of the controls, dialogs, editor and help are included because each class is
 * named as a template argument. Nothing is kept here: the function only makes the calls, and the
 * ids come from stream_ids.h.
 */
#include "platform/tui/stream_types.h"

#include "platform/tui/controls/button.h"
#include "platform/tui/controls/cluster.h"
#include "platform/tui/controls/history.h"
#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/list_viewer.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/controls/scroller.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/controls/validator.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/core/frame.h"
#include "platform/tui/core/group.h"
#include "platform/tui/core/stream.h"
#include "platform/tui/core/stream_ids.h"
#include "platform/tui/core/window.h"
#include "platform/tui/dialogs/chdir_dialog.h"
#include "platform/tui/dialogs/color_dialog.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "platform/tui/dialogs/mouse_dialog.h"
#include "platform/tui/editor/edit_window.h"
#include "platform/tui/editor/memo.h"
#include "platform/tui/help/help_viewer.h"
#include "platform/tui/help/help_window.h"

namespace tui {

// A new streamable class of this layer needs its own line with an id that no other class uses. Ids
// identify classes in stored data, so changing one would make streams written earlier unreadable
// or load them as another class.
void RegisterStreamTypes() {
  RegisterType<TView>(idView);
  RegisterType<TFrame>(idFrame);
  RegisterType<TGroup>(idGroup);
  RegisterType<TWindow>(idWindow);
  RegisterType<TDialog>(idDialog);
  RegisterType<TDesktop>(idDesktop);
  RegisterType<TBackground>(idBackground);

  // A derived class is listed beside its relatives, as TMemo is beside TEditor, because
  // registering one class does not cover another.
  RegisterType<TEditor>(idEditor);
  RegisterType<TMemo>(idMemo);
  RegisterType<TFileEditor>(idFileEditor);
  RegisterType<TIndicator>(idIndicator);
  RegisterType<TEditWindow>(idEditWindow);

  RegisterType<TButton>(idButton);
  RegisterType<TStaticText>(idStaticText);
  RegisterType<TLabel>(idLabel);
  RegisterType<TInputLine>(idInputLine);
  RegisterType<TCheckBoxes>(idCheckBoxes);
  RegisterType<TRadioButtons>(idRadioButtons);
  RegisterType<TListViewer>(idListViewer);
  RegisterType<TListBox>(idListBox);
  RegisterType<TScrollBar>(idScrollBar);
  RegisterType<TScroller>(idScroller);
  RegisterType<THistory>(idHistory);
  RegisterType<THistoryViewer>(idHistoryViewer);
  RegisterType<THistoryWindow>(idHistoryWindow);

  RegisterType<THelpWindow>(idHelpWindow);
  RegisterType<THelpViewer>(idHelpViewer);

  // An input line holds its validator as a separate object, so validators have ids of their own.
  RegisterType<TValidator>(idValidator);
  RegisterType<TFilterValidator>(idFilterValidator);
  RegisterType<TRangeValidator>(idRangeValidator);

  // The dialogs' inner views, such as the file list and the information pane, are registered as
  // well as the dialogs that contain them.
  RegisterType<TFileDialog>(idFileDialog);
  RegisterType<TFileList>(idFileList);
  RegisterType<TFileInfoPane>(idFileInfoPane);
  RegisterType<TDirListBox>(idDirListBox);
  RegisterType<TChDirDialog>(idChDirDialog);
  RegisterType<TColorDialog>(idColorDialog);
  RegisterType<TColorSelector>(idColorSelector);
  RegisterType<TMonoSelector>(idMonoSelector);
  RegisterType<TColorDisplay>(idColorDisplay);
  RegisterType<TColorGroupList>(idColorGroupList);
  RegisterType<TColorItemList>(idColorItemList);
  RegisterType<TMouseOptionsDialog>(idMouseOptionsDialog);
  RegisterType<TDoubleClickTester>(idDoubleClickTester);
}

}  // namespace tui
