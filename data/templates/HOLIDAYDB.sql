-- The holiday database of the appointment server, copied into its data
-- folder when missing. The build runs this script through the sqlcipher
-- shell; the file is keyed with the suite's database password.
PRAGMA key = 'tivgeb3';
PRAGMA encoding = 'UTF-8';
BEGIN;

-- Public holidays: 種類 0 a fixed date (月, 日), 1 the 週-th weekday 曜日
-- (1 Sunday .. 7 Saturday) of 月. 年 is the year of the file the row came
-- from; -1 for the rules that serve every year without a list of its own.
CREATE TABLE "祝日" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "種類" LONG DEFAULT 0, "年" LONG DEFAULT 0, "月" LONG DEFAULT 0, "日" LONG DEFAULT 0, "週" LONG DEFAULT 0, "曜日" LONG DEFAULT 0, "名称" CHAR(100));
CREATE INDEX "祝日_年" ON "祝日" ("年");

-- When the holiday files were last loaded: one row. The first date is
-- earlier than any delivery of files, so the first start loads them.
CREATE TABLE "更新情報" ("テーブル更新日" DATE);
INSERT INTO "更新情報" ("テーブル更新日") VALUES ('1900-01-01 00:00:00');

COMMIT;
