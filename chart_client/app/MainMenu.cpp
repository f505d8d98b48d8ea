/*
 * Builds the menu bars as trees of MenuEntry values out of three small helpers for commands,
 * separators and popups. The definition functions return a fresh tree by value and keep no state,
 * so a change to a returned tree does not reach the next caller. One command number can stand in
 * several bars, which lets a frame's own bar offer commands of the main menu. FindMenuEntry
 * searches a finished tree by command number.
 */
#include "MainMenu.h"

#include "DovraIds.h"

using namespace dovra;

namespace {
// The text carries its own markup: & stands before the access key, and a tab divides the label
// from the shortcut. The id must not be 0, or IsPopup would take the command for a popup.
MenuEntry Item(const char* text, unsigned id) { return MenuEntry{text, id, {}}; }
MenuEntry Separator() { return MenuEntry{}; }
// Leaves the id at 0, which together with a non-empty text is what IsPopup tests.
MenuEntry Popup(const char* text, std::vector<MenuEntry> items) { return MenuEntry{text, 0, std::move(items)}; }

// Shared by the main, patient and chart bars, so a change here shows in all three; the postcard
// bar does without it.
MenuEntry EditPopup() {
  return Popup("編集(&E)", {Item("元に戻す(&U)\tCtrl+Z", ID_EDIT_UNDO), Separator(),
                            Item("切り取り(&T)\tCtrl+X", ID_EDIT_CUT), Item("ｺﾋﾟｰ(&C)\tCtrl+C", ID_EDIT_COPY),
                            Item("貼り付け(&P)\tCtrl+V", ID_EDIT_PASTE)});
}

MenuEntry HelpPopup() {
  return Popup("ヘルプ(&H)", {Item("ヘルプの表示(&V)", ID_HELP_VIEW), Separator(), Item("バージョン情報(&A)...", ID_APP_ABOUT)});
}
}  // namespace

std::vector<MenuEntry> MainMenuDefinition(bool admin) {
  std::vector<MenuEntry> menus;

  std::vector<MenuEntry> file{Item(admin ? "サーバに接続(&C)" : "サーバーに接続(&C)", ID_SERVER_CONNECT),
                              Separator()};
  // The printer setup brings a separator of its own, so the groups stay divided either way: five
  // entries for the admin client, three for the others.
  if (admin) file.insert(file.end(), {Item("プリンターの設定(&P)...", ID_FILE_PRINT_SETUP), Separator()});
  file.push_back(Item("アプリケーションの終了(&X)", ID_APP_EXIT));
  menus.push_back(Popup("ファイル(&F)", std::move(file)));

  menus.push_back(EditPopup());

  // Some commands here sit three levels down (bar entry, inner popup, command), so code that walks
  // the menus has to recurse as FindMenuEntry does.
  menus.push_back(Popup(
      "データ(&D)",
      {Popup("新規作成(&N)", {Item("個人情報(&1)\tF2", ID_NEW_PERSON), Item("初診カルテ(&2)\tF3", ID_NEW_INIDOVRA),
                              Item("再診カルテ(&3)\tF4", ID_NEW_REDOVRA)}),
       Item("削除(&D)\tCtrl+D", ID_DATA_DELETE), Item("保存(&S)\tCtrl+S", ID_DATA_SAVE), Separator(),
       Item("名前で検索(&F)...\tF1", ID_SEARCH_NAME),
       Item(admin ? "条件検索(&F)...\tF7" : "条件検索(&E)...\tF7", ID_SEARCH_CONDITION), Separator(),
       Popup("ツリー表示(&G)", {Item("名前のみ(&1)", ID_TREE_LABEL_NAME),
                                Item("名前の前に通し番号をつける(&2)", ID_TREE_LABEL_NUMBER),
                                Item("名前の前に診察券番号をつける(&3)", ID_TREE_LABEL_CARD), Separator(),
                                Item("末尾に住所１を付ける", ID_TREE_ADDRESS)}),
       Popup("表示順(&H)", {Item("名前（フリガナ）の昇順(&1)", ID_SORT_FURIGANA_ASC),
                            Item("名前（フリガナ）の降順(&2)", ID_SORT_FURIGANA_DESC),
                            Item("診察券番号の昇順(&3)", ID_SORT_CARD_ASC),
                            Item("診察券番号の降順(&4)", ID_SORT_CARD_DESC)}),
       Popup("展開(&T)", {Item("個人情報のみ表示(&1)", ID_EXPAND_PERSON),
                          Item("初診カルテまで表示(&2)", ID_EXPAND_INIDOVRA),
                          Item("再診カルテまで表示(&3)", ID_EXPAND_REDOVRA)})}));

  menus.push_back(Popup("ガイド(&G)", {Item("個人情報(&P)", ID_GUIDE_PERSON), Item("データ内容(&D)", ID_GUIDE_DATA)}));

  menus.push_back(Popup("設定(&S)", {Item("固定料金設定(&K)...", ID_FIXED_CHARGE), Separator(),
                                     Item("文字色・背景色設定(&C)...", ID_COLOR_SETTING),
                                     Item("メールソフト設定(&M)...", ID_MAILER_SETTING), Separator(),
                                     Item("パスワード設定(&P)...", ID_PASSWORD_SETTING),
                                     Item("パスワード変更(&Q)...", ID_PASSWORD_CHANGE)}));

  menus.push_back(Popup("オプション(&O)", {Item("郵便番号から住所を検索(&A)", ID_YUBIN_TO_ADDRESS),
                                           Item("住所から郵便番号検索(&P)", ID_ADDRESS_TO_YUBIN),
                                           Item("郵便番号検索(&Y)...", ID_YUBIN_SEARCH), Separator(),
                                           Item("カルテ集計(&S)...\tF8", ID_SUMMARY), Separator(),
                                           Item("メール送信(&M)...", ID_SEND_MAIL)}));

  std::vector<MenuEntry> window{Item("ポルタナを起動(&B)", ID_START_ACUPOINT),
                                Item("カナリエを起動(&S)", ID_START_APPOINTMENT)};
  // Added before the window arrangement entries so that it joins the start commands above the
  // separator: six entries with it, five without.
  if (admin) window.push_back(Item("ソラベルサーバーを開く(&K)", ID_OPEN_SERVER));
  window.insert(window.end(), {Separator(), Item("重ねて表示(&O)", ID_WINDOW_CASCADE),
                               Item("並べて表示(&T)", ID_WINDOW_TILE)});
  menus.push_back(Popup("画面(&W)", std::move(window)));

  // For other clients this popup is left out, not disabled, so FindMenuEntry gives null for its
  // commands in their bar.
  if (admin) {
    menus.push_back(Popup(
        "管理(&A)", {Popup("印刷(&P)", {Item("各種発行書印刷(&R)", ID_PRINT_ISSUED),
                                         Item("ハガキ宛名印刷(&1)", ID_PRINT_POSTCARD), Separator(),
                                         Item("診察券表面印刷(&3)", ID_PRINT_CARD_FRONT),
                                         Item("診察券裏面印刷(&4)", ID_PRINT_CARD_BACK)}),
                     Separator(), Item("個人情報雛型編集(&1)...", ID_TEMPLATE_PERSON),
                     Item("初診カルテ雛型編集(&2)...", ID_TEMPLATE_INIDOVRA),
                     Item("再診カルテ雛型編集(&3)...", ID_TEMPLATE_REDOVRA),
                     Item("印刷雛型編集(&4)", ID_PRINT_TEMPLATES), Separator(),
                     Item("診療所情報設定(&C)...", ID_CLINIC_INFO), Item("ヨルベ帳への登録(T)...", ID_RENDO_SETTING),
                     Separator(), Item("郵便番号データ更新(&U)...", ID_YUBIN_UPDATE)}));
  }

  // Help closes both bars, at index 8 for the admin client and 7 for the others, so it cannot be
  // reached by a fixed position.
  menus.push_back(HelpPopup());
  return menus;
}

std::vector<MenuEntry> PersonFrameMenuDefinition() {
  return {Popup("データ(&D)", {Item("保存(&S)\tCtrl+S", ID_SAVE_PERSON), Item("閉じる(&C)\tCtrl+C", ID_CLOSE_PERSON)}),
          EditPopup(),
          Popup("ガイド(&G)", {Item("個人情報(&P)", ID_GUIDE_PERSON)}),
          Popup("オプション(&O)", {Item("郵便番号から住所を検索(&A)", ID_YUBIN_TO_ADDRESS),
                                   Item("住所から郵便番号検索(&P)", ID_ADDRESS_TO_YUBIN),
                                   Item("郵便番号検索(&Y)...", ID_YUBIN_SEARCH)}),
          HelpPopup()};
}

// The flag changes only the save and close command numbers; the texts are the same for both
// charts. ID_GUIDE_DATA has another text here than in the main menu, so a label has to be looked
// up in the bar in use.
std::vector<MenuEntry> ChartFrameMenuDefinition(bool firstVisit) {
  return {Popup("データ(&D)", {Item("保存(&S)\tCtrl+S", firstVisit ? ID_SAVE_INIDOVRA : ID_SAVE_REDOVRA),
                               Item("閉じる(&C)\tCtrl+C", firstVisit ? ID_CLOSE_INIDOVRA : ID_CLOSE_REDOVRA)}),
          EditPopup(),
          Popup("ガイド(&G)", {Item("個人情報(&P)", ID_GUIDE_PERSON), Item("画面内容(&G)", ID_GUIDE_DATA)}),
          HelpPopup()};
}

// CMainFrame::RunPostcardCommand carries out the ID_POSTCARD_ commands and ignores numbers outside
// ID_POSTCARD_OPEN to ID_POSTCARD_READ_ALL. A new one needs a number in that range and a case
// there.
std::vector<MenuEntry> PostcardFrameMenuDefinition() {
  return {Popup("データ(&D)", {Item("開く(&O)...\tCtrl+O", ID_POSTCARD_OPEN), Item("印刷設定(&S)...", ID_POSTCARD_PRINT_SETUP),
                               Item("印刷(&P)...\tCtrl+P", ID_POSTCARD_PRINT), Item("閉じる(&C)\tCtrl+C", ID_POSTCARD_CLOSE)}),
          Popup("選択(&S)", {Item("すべてチェックする(&A)", ID_POSTCARD_CHECK_ALL),
                             Item("チェックをすべて解除する(&R)", ID_POSTCARD_UNCHECK_ALL)}),
          Popup("ガイド設定(&G)", {Item("選択データの項目をすべて読み上げる(&A)", ID_POSTCARD_READ_ALL)}),
          Popup("画面(&W)", {Item("重ねて表示(&O)", ID_WINDOW_CASCADE), Item("並べて表示(&T)", ID_WINDOW_TILE)}),
          HelpPopup()};
}

// Searches depth first in menu order, so the first of two entries with the same number wins. The
// result points into the caller's tree and is valid only while that vector lives unchanged; keep a
// definition's result in a variable before searching it.
const MenuEntry* FindMenuEntry(const std::vector<MenuEntry>& menus, unsigned id) {
  for (const MenuEntry& entry : menus) {
    // Popups and separators hold 0, so without the second test a search for 0 would give the first
    // popup instead of null.
    if (entry.id == id && id != 0) return &entry;
    if (const MenuEntry* found = FindMenuEntry(entry.items, id)) return found;
  }
  return nullptr;
}
