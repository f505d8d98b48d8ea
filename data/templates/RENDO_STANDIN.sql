-- A cash-book database of our own for the chart server's cash-book link: the
-- account tree, the book and the balance view with the columns the link
-- reads and writes. The cash-book program itself is not part of the suite;
-- this file stands in for its database in tests and for trying the link.
-- The file is not keyed: the link's settings carry no password.
PRAGMA encoding = 'UTF-8';
BEGIN;

-- Account items: a tree under the top items (親科目ID 0), ordered among
-- siblings by the dotted 階層番号. 仕分けID 1 counts as money in, 2 as money out.
CREATE TABLE "勘定科目" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "科目名称" CHAR(255),
  "レベル" LONG DEFAULT 0,
  "子フラグ" YESNO DEFAULT 0,
  "親科目ID" LONG DEFAULT 0,
  "仕分けID" LONG DEFAULT 0,
  "階層番号" CHAR(255),
  "有効開始日使用" YESNO DEFAULT 0,
  "有効終了日使用" YESNO DEFAULT 0,
  "有効開始日" DATE,
  "有効終了日" DATE,
  "表示幅" LONG DEFAULT 70,
  "印刷幅" LONG DEFAULT 70,
  "備考" LONGTEXT);
CREATE INDEX "勘定科目_親科目ID" ON "勘定科目" ("親科目ID");

-- The two roots: the link files the patients' fees under the income root.
INSERT INTO "勘定科目" ("ID", "科目名称", "レベル", "子フラグ", "親科目ID", "仕分けID", "階層番号", "有効開始日使用", "有効終了日使用", "表示幅", "印刷幅")
  VALUES (1, '収入', 0, 1, 0, 1, '1.', 0, 0, 70, 70);
INSERT INTO "勘定科目" ("ID", "科目名称", "レベル", "子フラグ", "親科目ID", "仕分けID", "階層番号", "有効開始日使用", "有効終了日使用", "表示幅", "印刷幅")
  VALUES (2, '支出', 0, 1, 0, 2, '2.', 0, 0, 70, 70);

-- The book: one row per amount, filed under an account item; カルテID names
-- the chart the entry comes from (0 or NULL: none).
CREATE TABLE "出納簿" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "日付" DATE,
  "勘定科目ID" LONG DEFAULT 0,
  "金額" LONG DEFAULT 0,
  "取引先ID" LONG DEFAULT 0,
  "カルテID" LONG DEFAULT 0,
  "備考" LONGTEXT);
CREATE INDEX "出納簿_勘定科目ID" ON "出納簿" ("勘定科目ID", "カルテID");
CREATE INDEX "出納簿_日付" ON "出納簿" ("日付");

-- Every entry with the kind of its account item, for balances.
CREATE VIEW "View_出納簿" AS
  SELECT s."ID" AS "ID", s."日付" AS "日付", s."勘定科目ID" AS "勘定科目ID", s."金額" AS "金額",
         s."取引先ID" AS "取引先ID", s."カルテID" AS "カルテID", s."備考" AS "備考",
         k."科目名称" AS "科目名称", k."仕分けID" AS "仕分けID"
  FROM "出納簿" AS s INNER JOIN "勘定科目" AS k ON s."勘定科目ID" = k."ID";

COMMIT;
