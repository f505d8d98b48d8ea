-- The empty appointment database that every new appointment database file is
-- copied from. The build runs this script through the sqlcipher shell; the
-- file is keyed with the suite's database password. Column type words are
-- those the table layer maps to item kinds; text columns use words of TEXT
-- affinity.
PRAGMA key = 'tivgeb3';
PRAGMA encoding = 'UTF-8';
BEGIN;

-- Appointments. IDs are never handed out twice, so that a client still
-- holding the ID of a deleted appointment never reaches a newer one.
CREATE TABLE "予約" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "予約日時" DATE, "名前" CHAR(100), "読み" CHAR(100), "顧客ID" LONG DEFAULT 0, "分類" CHAR(50), "電話番号" CHAR(50), "備考" LONGTEXT);
CREATE INDEX "予約_予約日時" ON "予約" ("予約日時");
CREATE INDEX "予約_顧客ID" ON "予約" ("顧客ID", "予約日時");

-- Closed-day rules: 設定種類 1 a weekday, 2 public holidays, 3 a day of
-- every month, 4 one date (日 holds its day number).
CREATE TABLE "休診日" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "設定種類" LONG DEFAULT 0, "休診種類" LONG DEFAULT 0, "日" LONG DEFAULT 0, "曜日" LONG DEFAULT 0);
CREATE INDEX "休診日_設定種類" ON "休診日" ("設定種類", "日");

COMMIT;
