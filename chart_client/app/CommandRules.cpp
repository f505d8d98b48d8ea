/*
 * Decides the look of each menu item from a snapshot of the application's state, with one switch
 * case per command or group of commands. Nothing is kept between calls, so the caller must ask
 * again after the connection, selection or shown view changes. Some rules look at the node
 * selected in the tree, others at the kind shown in the data pane.
 */
#include "CommandRules.h"

#include "ClientSocket.h"
#include "DovraIds.h"

using namespace dovra;

namespace {
bool IsChart(int kind) { return kind == kKindIniDovra || kind == kKindReDovra; }

void Radio(CommandUi& ui, bool on) {
  ui.radio = true;
  ui.check = on ? 1 : 0;
}
}  // namespace

bool UpdateCommand(unsigned id, const DovraAppState& s, CommandUi& ui) {
  // Starts from the defaults, enabled with no mark and no text, so a case sets only what differs
  // and nothing is left over from a previous command.
  ui = CommandUi();
  const bool connected = s.socketState == CClientSocket::kConnected;
  const TreeNodeInfo& sel = s.selection;
  switch (id) {
    case ID_SERVER_CONNECT:
      ui.enabled = s.serverKnown && s.socketState != CClientSocket::kDisconnecting;
      // While disconnecting no branch applies: the text stays empty, which keeps the item's
      // present wording, and the item is disabled.
      if (s.socketState == CClientSocket::kNotConnected) ui.text = "サーバーに接続";
      else if (s.socketState == CClientSocket::kConnecting) ui.text = "接続を中止";
      else if (s.socketState == CClientSocket::kConnected) ui.text = "サーバから切断";
      return true;
    case ID_APP_EXIT:
      ui.enabled = s.exitAllowed && s.socketState != CClientSocket::kConnecting;
      return true;
    case ID_SEARCH_NAME:
    case ID_SEARCH_CONDITION:
    case ID_YUBIN_SEARCH:
    case ID_NEW_PERSON:
    case ID_SUMMARY:
      ui.enabled = connected;
      return true;
    case ID_TREE_LABEL_NAME:
    case ID_TREE_LABEL_NUMBER:
    case ID_TREE_LABEL_CARD: {
      // The values follow treePrefix, not the order of the ids: the running number is 2 and the
      // card number 1.
      const int prefix = id == ID_TREE_LABEL_NAME ? 0 : id == ID_TREE_LABEL_NUMBER ? 2 : 1;
      ui.enabled = connected;
      Radio(ui, s.treePrefix == prefix);
      return true;
    }
    case ID_TREE_ADDRESS:
      ui.enabled = connected;
      ui.check = s.treeAddress ? 1 : 0;
      return true;
    case ID_EXPAND_PERSON:
    case ID_EXPAND_INIDOVRA:
    case ID_EXPAND_REDOVRA: {
      const int level = id == ID_EXPAND_PERSON ? 1 : id == ID_EXPAND_INIDOVRA ? 2 : 3;
      ui.enabled = connected;
      // The three items share one level, so at most one is marked: level 2 marks only
      // ID_EXPAND_INIDOVRA.
      Radio(ui, s.expandLevel == level);
      return true;
    }
    case ID_CLINIC_INFO:
    case ID_YUBIN_UPDATE:
    case ID_TEMPLATE_PERSON:
    case ID_TEMPLATE_INIDOVRA:
    case ID_TEMPLATE_REDOVRA:
    case ID_PRINT_TEMPLATES:
    case ID_RENDO_SETTING:
      ui.enabled = s.admin && connected;
      return true;
    case ID_FIXED_CHARGE:
    case ID_GUIDE_PERSON:
      // Needs a patient but no connection, unlike the new-chart commands below.
      ui.enabled = sel.personId != 0;
      return true;
    case ID_PASSWORD_SETTING:
      ui.text = s.passwordSet ? "パスワード解除(&P)..." : "パスワード設定(&P)...";
      return true;
    case ID_PASSWORD_CHANGE:
      ui.enabled = s.passwordSet;
      return true;
    case ID_NEW_INIDOVRA:
      ui.enabled = connected && sel.personId != 0;
      return true;
    case ID_NEW_REDOVRA:
    case ID_GUIDE_DATA:
      // Either kind of chart will do, so a new return visit can also be started from an existing
      // return visit.
      ui.enabled = connected && IsChart(sel.kind);
      return true;
    case ID_DATA_DELETE:
      // Wider than the three delete commands below, which also ask for a connection, their own
      // kind of node and an id that is not 0.
      ui.enabled = sel.kind != kKindNone;
      return true;
    case ID_DELETE_PERSON:
      ui.enabled = connected && sel.kind == kKindPerson && sel.personId != 0;
      return true;
    case ID_DELETE_INIDOVRA:
      ui.enabled = connected && sel.kind == kKindIniDovra && sel.recordId != 0;
      return true;
    case ID_DELETE_REDOVRA:
      ui.enabled = connected && sel.kind == kKindReDovra && sel.recordId != 0;
      return true;
    case ID_DATA_SAVE:
      // Saving goes by what the data pane shows, deleting by what the tree has selected.
      ui.enabled = s.shownKind != kKindNone;
      return true;
    case ID_SAVE_PERSON:
      ui.enabled = connected && s.shownKind == kKindPerson && sel.personId != 0;
      return true;
    case ID_SAVE_INIDOVRA:
      // Asks for a patient id, not a record id; the return visit below asks for the record id.
      ui.enabled = connected && s.shownKind == kKindIniDovra && sel.personId != 0;
      return true;
    case ID_SAVE_REDOVRA:
      ui.enabled = connected && s.shownKind == kKindReDovra && sel.recordId != 0;
      return true;
    case ID_SORT_FURIGANA_ASC:
    case ID_SORT_FURIGANA_DESC:
    case ID_SORT_CARD_ASC:
    case ID_SORT_CARD_DESC: {
      const int kind = (id == ID_SORT_FURIGANA_ASC || id == ID_SORT_FURIGANA_DESC) ? 0 : 1;
      const int direction = (id == ID_SORT_FURIGANA_ASC || id == ID_SORT_CARD_ASC) ? 0 : 1;
      ui.enabled = connected;
      // Both values must match: sortKind 1 with sortDirection 0 checks only ID_SORT_CARD_ASC. This
      // is a plain check mark, not a radio mark.
      ui.check = s.sortKind == kind && s.sortDirection == direction ? 1 : 0;
      return true;
    }
    case ID_SEND_MAIL:
      ui.enabled = sel.kind == kKindPerson;
      return true;
    case ID_PRINT_ISSUED:
      ui.enabled = s.admin && IsChart(sel.kind);
      return true;
    case ID_PRINT_POSTCARD:
    case ID_PRINT_CARD_FRONT:
    case ID_PRINT_CARD_BACK:
      ui.enabled = s.admin;
      return true;
    default:
      // ui already holds the defaults here, so a caller that ignores the result still sees an
      // enabled item.
      return false;
  }
}
