-- The empty chart database that every new chart database file is copied from.
-- The build runs this script through the sqlcipher shell; the file is keyed
-- with the suite's database password. Column type words are those the table
-- layer maps to item kinds; text columns use words of TEXT affinity.
PRAGMA key = 'tivgeb3';
PRAGMA encoding = 'UTF-8';
BEGIN;

-- Patients; IDs come from 個人情報カウンタ.
CREATE TABLE "個人情報" ("ID" INTEGER PRIMARY KEY, "名前" CHAR(100), "フリガナ" CHAR(100), "郵便番号" CHAR(10), "住所１" CHAR(200), "住所２" CHAR(200), "電話番号" CHAR(30), "電話番号２" CHAR(30), "Ｅメール" CHAR(255), "生年月日" DATE, "性別" SHORT, "血液型" CHAR(10), "職業" CHAR(50), "紹介者" CHAR(100), "備考" CHAR(255), "雛型ID" LONG DEFAULT 0);
CREATE INDEX "個人情報_フリガナ" ON "個人情報" ("フリガナ");

-- First-visit charts; IDs come from 初診カルテカウンタ.
CREATE TABLE "初診カルテ" ("ID" INTEGER PRIMARY KEY, "顧客ID" LONG, "初診日" DATE, "主訴・病名" LONGTEXT, "初診料" LONG, "雛型ID" LONG DEFAULT 0);
CREATE INDEX "初診カルテ_顧客ID" ON "初診カルテ" ("顧客ID");

-- Visits: 種類 0 a return visit, 1 the fees of the first visit itself; IDs
-- come from カルテカウンタ.
CREATE TABLE "カルテ" ("ID" INTEGER PRIMARY KEY, "初診ID" LONG, "顧客ID" LONG, "種類" SHORT DEFAULT 0, "診療日" DATE, "治療代" LONG, "往診料" LONG, "雑費" LONG, "雛型ID" LONG DEFAULT 0);
CREATE INDEX "カルテ_初診ID" ON "カルテ" ("初診ID");
CREATE INDEX "カルテ_顧客ID" ON "カルテ" ("顧客ID");

-- Fixed charges of each patient: one comma-separated list of amounts per fee kind.
CREATE TABLE "固定料金" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "顧客ID" LONG, "治療代" CHAR(255), "往診料" CHAR(255), "雑費" CHAR(255));
CREATE INDEX "固定料金_顧客ID" ON "固定料金" ("顧客ID");

-- Templates of patients and charts, their items, and one table per template.
CREATE TABLE "雛型一覧" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "名称" CHAR(255), "種類" SHORT);
CREATE TABLE "項目定義" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "親ID" LONG, "名称" CHAR(255), "型" SHORT, "単位" CHAR(50), "順序" SHORT);
CREATE INDEX "項目定義_親ID" ON "項目定義" ("親ID");
INSERT INTO "雛型一覧" ("ID", "名称", "種類") VALUES (1, 'P\標準', 1);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (1, '親ID', 3, '', 0);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (1, '既往歴', 13, '', 1);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (1, '服薬', 13, '', 2);
CREATE TABLE "P\標準" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "親ID" LONG, "既往歴" LONGTEXT, "服薬" LONGTEXT);
INSERT INTO "雛型一覧" ("ID", "名称", "種類") VALUES (2, 'I\標準', 2);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (2, '親ID', 3, '', 0);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (2, '初診料', 3, '円', 1);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (2, '所見', 13, '', 2);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (2, '施術内容', 13, '', 3);
CREATE TABLE "I\標準" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "親ID" LONG, "初診料" LONG, "所見" LONGTEXT, "施術内容" LONGTEXT);
INSERT INTO "雛型一覧" ("ID", "名称", "種類") VALUES (3, 'R\標準', 3);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (3, '親ID', 3, '', 0);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (3, '所見', 13, '', 1);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (3, '施術内容', 13, '', 2);
CREATE TABLE "R\標準" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "親ID" LONG, "所見" LONGTEXT, "施術内容" LONGTEXT);
INSERT INTO "雛型一覧" ("ID", "名称", "種類") VALUES (4, 'R\簡易', 3);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (4, '親ID', 3, '', 0);
INSERT INTO "項目定義" ("親ID", "名称", "型", "単位", "順序") VALUES (4, '施術内容', 13, '', 1);
CREATE TABLE "R\簡易" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "親ID" LONG, "施術内容" LONGTEXT);

-- Print templates: the header rows, the edit items of each print kind and one
-- layout table per kind (one row per print template, linked by 雛型ID).
CREATE TABLE "印刷雛型一覧" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "名称" CHAR(255), "種類" SHORT);
CREATE TABLE "編集項目定義" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "種類" SHORT, "順序" SHORT, "名称" CHAR(100), "表示選択" SHORT, "IME" SHORT, "長さ" SHORT, "行数" SHORT);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (5, 1, '差出人郵便番号', 1, 0, 8, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (5, 2, '差出人住所', 1, 1, 40, 2);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (5, 3, '差出人氏名', 1, 1, 30, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (5, 4, '差出人電話番号', 1, 0, 20, 1);
CREATE TABLE "はがき表面雛型（横書き）" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "雛型ID" LONG, "差出人郵便番号" LONGTEXT, "差出人郵便番号_表示" YESNO, "差出人住所" LONGTEXT, "差出人住所_表示" YESNO, "差出人氏名" LONGTEXT, "差出人氏名_表示" YESNO, "差出人電話番号" LONGTEXT, "差出人電話番号_表示" YESNO);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (6, 1, '差出人郵便番号', 1, 0, 8, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (6, 2, '差出人住所', 1, 1, 40, 2);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (6, 3, '差出人氏名', 1, 1, 30, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (6, 4, '差出人電話番号', 1, 0, 20, 1);
CREATE TABLE "はがき表面雛型（縦書き）" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "雛型ID" LONG, "差出人郵便番号" LONGTEXT, "差出人郵便番号_表示" YESNO, "差出人住所" LONGTEXT, "差出人住所_表示" YESNO, "差出人氏名" LONGTEXT, "差出人氏名_表示" YESNO, "差出人電話番号" LONGTEXT, "差出人電話番号_表示" YESNO);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (7, 1, '本文', 0, 1, 40, 20);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (7, 2, '差出人住所', 1, 1, 40, 2);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (7, 3, '差出人氏名', 1, 1, 30, 1);
CREATE TABLE "はがき裏面雛型" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "雛型ID" LONG, "本文" LONGTEXT, "差出人住所" LONGTEXT, "差出人住所_表示" YESNO, "差出人氏名" LONGTEXT, "差出人氏名_表示" YESNO);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (8, 1, 'カード名称', 0, 1, 20, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (8, 2, '診療所名', 1, 1, 30, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (8, 3, '施術者名', 1, 1, 30, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (8, 4, '郵便番号', 1, 0, 8, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (8, 5, '住所１', 1, 1, 40, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (8, 6, '住所２', 1, 1, 40, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (8, 7, '電話番号', 1, 0, 20, 1);
CREATE TABLE "診察券表面雛型" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "雛型ID" LONG, "カード名称" LONGTEXT, "診療所名" LONGTEXT, "診療所名_表示" YESNO, "施術者名" LONGTEXT, "施術者名_表示" YESNO, "郵便番号" LONGTEXT, "郵便番号_表示" YESNO, "住所１" LONGTEXT, "住所１_表示" YESNO, "住所２" LONGTEXT, "住所２_表示" YESNO, "電話番号" LONGTEXT, "電話番号_表示" YESNO);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (9, 1, '営業時間', 1, 1, 40, 5);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (9, 2, '休診日', 1, 1, 40, 2);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (9, 3, 'アクセス', 1, 1, 40, 3);
CREATE TABLE "診察券裏面雛型" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "雛型ID" LONG, "営業時間" LONGTEXT, "営業時間_表示" YESNO, "休診日" LONGTEXT, "休診日_表示" YESNO, "アクセス" LONGTEXT, "アクセス_表示" YESNO);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (10, 1, '診療所名', 1, 1, 30, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (10, 2, '氏名', 1, 1, 30, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (10, 3, '郵便番号', 1, 0, 8, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (10, 4, '住所１', 1, 1, 40, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (10, 5, '住所２', 1, 1, 40, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (10, 6, '電話番号', 1, 0, 20, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (10, 7, 'ＦＡＸ', 1, 0, 20, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (10, 8, 'Ｅメール', 1, 0, 40, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (10, 9, 'ホームページ', 1, 0, 40, 1);
CREATE TABLE "名刺表面雛型" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "雛型ID" LONG, "診療所名" LONGTEXT, "診療所名_表示" YESNO, "氏名" LONGTEXT, "氏名_表示" YESNO, "郵便番号" LONGTEXT, "郵便番号_表示" YESNO, "住所１" LONGTEXT, "住所１_表示" YESNO, "住所２" LONGTEXT, "住所２_表示" YESNO, "電話番号" LONGTEXT, "電話番号_表示" YESNO, "ＦＡＸ" LONGTEXT, "ＦＡＸ_表示" YESNO, "Ｅメール" LONGTEXT, "Ｅメール_表示" YESNO, "ホームページ" LONGTEXT, "ホームページ_表示" YESNO);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (11, 1, '営業時間', 1, 1, 40, 5);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (11, 2, '休診日', 1, 1, 40, 2);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (11, 3, 'アクセス', 1, 1, 40, 3);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (11, 4, 'はり師免許番号', 1, 0, 20, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (11, 5, '灸師免許番号', 1, 0, 20, 1);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (11, 6, 'あん摩・マッサージ・指圧師_免許番号', 1, 0, 20, 1);
CREATE TABLE "名刺裏面雛型" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "雛型ID" LONG, "営業時間" LONGTEXT, "営業時間_表示" YESNO, "休診日" LONGTEXT, "休診日_表示" YESNO, "アクセス" LONGTEXT, "アクセス_表示" YESNO, "はり師免許番号" LONGTEXT, "はり師免許番号_表示" YESNO, "灸師免許番号" LONGTEXT, "灸師免許番号_表示" YESNO, "あん摩・マッサージ・指圧師_免許番号" LONGTEXT, "あん摩・マッサージ・指圧師_免許番号_表示" YESNO);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (12, 1, '但し書き', 0, 1, 40, 1);
CREATE TABLE "領収書雛型" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "雛型ID" LONG, "但し書き" LONGTEXT);
INSERT INTO "編集項目定義" ("種類", "順序", "名称", "表示選択", "IME", "長さ", "行数") VALUES (13, 1, '明細タイトル', 0, 1, 20, 1);
CREATE TABLE "領収書明細項目雛型" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "雛型ID" LONG, "明細タイトル" LONGTEXT);

-- One print template of every kind the client offers, so that its print
-- template list is never empty.
INSERT INTO "印刷雛型一覧" ("名称", "種類") VALUES ('はがき表面（横書き）', 5);
INSERT INTO "はがき表面雛型（横書き）" ("雛型ID", "差出人郵便番号_表示", "差出人住所_表示", "差出人氏名_表示", "差出人電話番号_表示") VALUES (last_insert_rowid(), -1, -1, -1, -1);
INSERT INTO "印刷雛型一覧" ("名称", "種類") VALUES ('はがき表面（縦書き）', 6);
INSERT INTO "はがき表面雛型（縦書き）" ("雛型ID", "差出人郵便番号_表示", "差出人住所_表示", "差出人氏名_表示", "差出人電話番号_表示") VALUES (last_insert_rowid(), -1, -1, -1, -1);
INSERT INTO "印刷雛型一覧" ("名称", "種類") VALUES ('はがき裏面', 7);
INSERT INTO "はがき裏面雛型" ("雛型ID", "差出人住所_表示", "差出人氏名_表示") VALUES (last_insert_rowid(), -1, -1);
INSERT INTO "印刷雛型一覧" ("名称", "種類") VALUES ('診察券表面', 8);
INSERT INTO "診察券表面雛型" ("雛型ID", "診療所名_表示", "施術者名_表示", "郵便番号_表示", "住所１_表示", "住所２_表示", "電話番号_表示") VALUES (last_insert_rowid(), -1, -1, -1, -1, -1, -1);
INSERT INTO "印刷雛型一覧" ("名称", "種類") VALUES ('診察券裏面', 9);
INSERT INTO "診察券裏面雛型" ("雛型ID", "営業時間_表示", "休診日_表示", "アクセス_表示") VALUES (last_insert_rowid(), -1, -1, -1);
INSERT INTO "印刷雛型一覧" ("名称", "種類") VALUES ('名刺表面', 10);
INSERT INTO "名刺表面雛型" ("雛型ID", "診療所名_表示", "氏名_表示", "郵便番号_表示", "住所１_表示", "住所２_表示", "電話番号_表示", "ＦＡＸ_表示", "Ｅメール_表示", "ホームページ_表示") VALUES (last_insert_rowid(), -1, -1, -1, -1, -1, -1, -1, -1, -1);
INSERT INTO "印刷雛型一覧" ("名称", "種類") VALUES ('名刺裏面', 11);
INSERT INTO "名刺裏面雛型" ("雛型ID", "営業時間_表示", "休診日_表示", "アクセス_表示", "はり師免許番号_表示", "灸師免許番号_表示", "あん摩・マッサージ・指圧師_免許番号_表示") VALUES (last_insert_rowid(), -1, -1, -1, -1, -1, -1);

-- The clinic's own data: one row.
CREATE TABLE "診療所情報" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "診療所名" CHAR(255), "施術者名" CHAR(255), "郵便番号" CHAR(255), "住所１" CHAR(255), "住所２" CHAR(255), "電話番号" CHAR(255), "ＦＡＸ" CHAR(255), "Ｅメール" CHAR(255), "ホームページ" CHAR(255), "営業時間" LONGTEXT, "休診日" LONGTEXT, "アクセス" LONGTEXT, "あん摩・マッサージ・指圧師_免許番号" CHAR(255), "はり師免許番号" CHAR(255), "灸師免許番号" CHAR(255));
INSERT INTO "診療所情報" ("診療所名") VALUES ('');

-- The last ID handed out for each record table.
CREATE TABLE "個人情報カウンタ" ("COUNT" LONG);
INSERT INTO "個人情報カウンタ" ("COUNT") VALUES (0);
CREATE TABLE "初診カルテカウンタ" ("COUNT" LONG);
INSERT INTO "初診カルテカウンタ" ("COUNT") VALUES (0);
CREATE TABLE "カルテカウンタ" ("COUNT" LONG);
INSERT INTO "カルテカウンタ" ("COUNT") VALUES (0);

COMMIT;
