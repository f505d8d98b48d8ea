#!/usr/bin/python3
"""Writes the acupoint program's data files from the tables beside it.

  points.txt       the standard points, meridian by meridian
  indications.txt  the one list of indication words and their readings
  flows.txt        the flow text of each meridian

Ana.dat: ten lines per point (meridian, number, point name, site, location,
anatomy, indications, key-point class, notes, an empty line), every line
closed by END_MARK before its CR LF; names and indications as their readings
in half-width katakana, indications joined by "=".
ruchu.dat: the flow texts in sections named after the meridians, CR LF.
Both in UTF-8.

Usage: make_acupoint_data.py <output folder>
"""

import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
# The character every line of Ana.dat carries before its line end; the
# program drops it. A visible one, so that no editor takes it for trailing
# white space.
END_MARK = "|"
CRLF = "\r\n"

# The points each meridian has in the standard set.
COUNTS = {"LU": 11, "LI": 20, "ST": 45, "SP": 21, "HT": 9, "SI": 19, "BL": 67, "KI": 27,
          "PC": 9, "TE": 23, "GB": 44, "LR": 14, "GV": 28, "CV": 24}

# Shared anatomy of neighbouring points (muscles／vessels／nerves).
ANATOMY = {
    "chest": "大胸筋、肋間筋／肋間動脈の枝／胸筋神経、肋間神経",
    "abdomen": "腹直筋（腹直筋鞘）／上腹壁動脈／肋間神経前皮枝",
    "lowabdomen": "腹直筋（腹直筋鞘）／下腹壁動脈／肋下神経、腸骨下腹神経",
    "sideabdomen": "外腹斜筋、内腹斜筋、腹横筋／肋間動脈の枝／肋間神経、肋下神経",
    "rectuslow": "腹直筋／下腹壁動脈／肋下神経、腸骨下腹神経",
    "rectusup": "腹直筋／上腹壁動脈／肋間神経前皮枝",
    "backupper": "僧帽筋、菱形筋、脊柱起立筋／肋間動脈の背枝／副神経、肩甲背神経、胸神経後枝",
    "backlower": "僧帽筋、広背筋、脊柱起立筋／肋間動脈の背枝／副神経、胸背神経、胸神経後枝",
    "lumbar": "胸腰筋膜、脊柱起立筋／腰動脈の背枝／腰神経後枝",
    "sacral": "大殿筋、脊柱起立筋（腱）／外側仙骨動脈の枝／中殿皮神経、仙骨神経後枝",
    "sacralforamen": "脊柱起立筋（腱）、大殿筋／外側仙骨動脈の枝／中殿皮神経、仙骨神経後枝",
    "backouterupper": "僧帽筋、菱形筋、腸肋筋／頸横動脈の枝／副神経、肩甲背神経、胸神経後枝",
    "backouterlower": "広背筋、腸肋筋／肋間動脈の背枝／胸背神経、胸神経後枝",
    "lumbarouter": "広背筋、腸肋筋、腰方形筋／腰動脈の背枝／腰神経後枝",
    "gluteal": "大殿筋、中殿筋／上殿動脈、下殿動脈／上殿神経、下殿神経、中殿皮神経",
    "temporal": "側頭筋／浅側頭動脈／耳介側頭神経",
    "mastoid": "後耳介筋、胸鎖乳突筋（停止部）／後耳介動脈／小後頭神経",
    "spine": "棘上靱帯、棘間靱帯／肋間動脈の背枝／胸神経後枝",
    "spinelumbar": "棘上靱帯、棘間靱帯／腰動脈の背枝／腰神経後枝",
    "midline": {"下腹部": "白線／下腹壁動脈の枝／肋下神経、腸骨下腹神経",
                "上腹部": "白線／上腹壁動脈の枝／肋間神経前皮枝"},
    "sternum": "胸骨（大胸筋の起始の間）／内胸動脈の枝／肋間神経前皮枝",
}

# Key-point classes by point code.
FIVE_PHASE = {
    "LU": {11: "井木穴", 10: "滎火穴", 9: "兪土穴", 8: "経金穴", 5: "合水穴"},
    "LI": {1: "井金穴", 2: "滎水穴", 3: "兪木穴", 5: "経火穴", 11: "合土穴"},
    "ST": {45: "井金穴", 44: "滎水穴", 43: "兪木穴", 41: "経火穴", 36: "合土穴"},
    "SP": {1: "井木穴", 2: "滎火穴", 3: "兪土穴", 5: "経金穴", 9: "合水穴"},
    "HT": {9: "井木穴", 8: "滎火穴", 7: "兪土穴", 4: "経金穴", 3: "合水穴"},
    "SI": {1: "井金穴", 2: "滎水穴", 3: "兪木穴", 5: "経火穴", 8: "合土穴"},
    "BL": {67: "井金穴", 66: "滎水穴", 65: "兪木穴", 60: "経火穴", 40: "合土穴"},
    "KI": {1: "井木穴", 2: "滎火穴", 3: "兪土穴", 7: "経金穴", 10: "合水穴"},
    "PC": {9: "井木穴", 8: "滎火穴", 7: "兪土穴", 5: "経金穴", 3: "合水穴"},
    "TE": {1: "井金穴", 2: "滎水穴", 3: "兪木穴", 6: "経火穴", 10: "合土穴"},
    "GB": {44: "井金穴", 43: "滎水穴", 41: "兪木穴", 38: "経火穴", 34: "合土穴"},
    "LR": {1: "井木穴", 2: "滎火穴", 3: "兪土穴", 4: "経金穴", 8: "合水穴"},
}
SOURCE = {"LU9", "LI4", "ST42", "SP3", "HT7", "SI4", "BL64", "KI3", "PC7", "TE4", "GB40", "LR3"}
CONNECTING = {"LU7", "LI6", "ST40", "SP4", "HT5", "SI7", "BL58", "KI4", "PC6", "TE5", "GB37",
              "LR5", "GV1", "CV15"}
CLEFT = {"LU6": "郄穴", "LI7": "郄穴", "ST34": "郄穴", "SP8": "郄穴", "HT6": "郄穴",
         "SI6": "郄穴", "BL63": "郄穴", "KI5": "郄穴", "PC4": "郄穴", "TE7": "郄穴",
         "GB36": "郄穴", "LR6": "郄穴", "BL59": "陽蹻脈の郄穴", "KI8": "陰蹻脈の郄穴",
         "GB35": "陽維脈の郄穴", "KI9": "陰維脈の郄穴"}
ALARM = {"LU1": "肺", "ST25": "大腸", "CV12": "胃", "LR13": "脾", "CV14": "心",
         "CV4": "小腸", "CV3": "膀胱", "GB25": "腎", "CV17": "心包", "CV5": "三焦",
         "GB24": "胆", "LR14": "肝"}
BACK_SHU = {"BL13": "肺", "BL14": "心包", "BL15": "心", "BL18": "肝", "BL19": "胆",
            "BL20": "脾", "BL21": "胃", "BL22": "三焦", "BL23": "腎", "BL25": "大腸",
            "BL27": "小腸", "BL28": "膀胱"}
LOWER_SEA = {"ST36": "胃", "ST37": "大腸", "ST39": "小腸", "BL39": "三焦", "BL40": "膀胱",
             "GB34": "胆"}
INFLUENTIAL = {"LR13": "臓会", "CV12": "腑会", "CV17": "気会", "BL17": "血会",
               "GB34": "筋会", "LU9": "脈会", "BL11": "骨会", "GB39": "髄会"}
CONFLUENT = {"SP4": "衝脈", "PC6": "陰維脈", "GB41": "帯脈", "TE5": "陽維脈",
             "SI3": "督脈", "BL62": "陽蹻脈", "LU7": "任脈", "KI6": "陰蹻脈"}
GREAT_CONNECTING = {"SP21"}
NO_CLASS = "なし"


def half_width_table():
    table = {}
    for code in range(0xFF61, 0xFFA0):
        h = chr(code)
        table.setdefault(unicodedata.normalize("NFKC", h), h)
    for code in range(0xFF66, 0xFF9E):
        for mark in ("\uFF9E", "\uFF9F"):
            pair = chr(code) + mark
            full = unicodedata.normalize("NFKC", pair)
            if len(full) == 1:
                table.setdefault(full, pair)
    return table


HALF = half_width_table()


def reading_to_half_width(hiragana, where):
    out = []
    for c in hiragana:
        if "\u3041" <= c <= "\u3096":
            c = chr(ord(c) + 0x60)
        if c not in HALF:
            sys.exit(f"{where}: no half-width form for {c!r} in {hiragana}")
        out.append(HALF[c])
    return "".join(out)


def read_lines(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield number, line


def read_indications():
    words = {}
    readings = {}
    for number, line in read_lines("indications.txt"):
        word, reading = line.split("\t")
        kana = reading_to_half_width(reading, f"indications.txt:{number}")
        if word in words or kana in readings:
            sys.exit(f"indications.txt:{number}: {word} twice, or its reading is another word's")
        words[word] = kana
        readings[kana] = word
    return words


def key_classes(meridian, number):
    code = f"{meridian}{number}"
    classes = []
    if code in SOURCE:
        classes.append("原穴")
    if code in CONNECTING:
        classes.append("絡穴")
    if code in GREAT_CONNECTING:
        classes.append("脾の大絡")
    if code in CLEFT:
        classes.append(CLEFT[code])
    if code in ALARM:
        classes.append(ALARM[code] + "の募穴")
    if code in BACK_SHU:
        classes.append(BACK_SHU[code] + "の兪穴")
    if number in FIVE_PHASE.get(meridian, {}):
        classes.append(FIVE_PHASE[meridian][number])
    if code in LOWER_SEA:
        classes.append(LOWER_SEA[code] + "の下合穴")
    if code in INFLUENTIAL:
        classes.append(f"八会穴（{INFLUENTIAL[code]}）")
    if code in CONFLUENT:
        classes.append(f"八脈交会穴（{CONFLUENT[code]}）")
    return "、".join(classes) if classes else NO_CLASS


def anatomy_of(text, site, where):
    if not text.startswith("@"):
        return text
    shared = ANATOMY.get(text[1:])
    if isinstance(shared, dict):
        shared = shared.get(site)
    if not shared:
        sys.exit(f"{where}: no shared anatomy {text} for {site}")
    return shared


def read_points(words):
    meridians = []  # (name, code, [records])
    used = set()
    for number, line in read_lines("points.txt"):
        where = f"points.txt:{number}"
        if line.startswith("= "):
            name, code = line[2:].split()
            meridians.append((name, code, []))
            continue
        fields = line.split("|")
        if len(fields) not in (6, 7) or not meridians:
            sys.exit(f"{where}: a point needs 6 or 7 fields under a meridian")
        kanji, reading, site, location, anatomy, indications = fields[:6]
        note = fields[6] if len(fields) == 7 else ""
        meridian, code, records = meridians[-1]
        index = len(records) + 1
        kana = []
        for word in indications.split():
            if word not in words:
                sys.exit(f"{where}: {word} is not in indications.txt")
            if words[word] in kana:
                sys.exit(f"{where}: {word} twice")
            kana.append(words[word])
            used.add(word)
        notes = f"{kanji}（{code}{index}）" + (f"。{note}" if note else "")
        records.append([meridian, str(index), reading_to_half_width(reading, where), site, location,
                        anatomy_of(anatomy, site, where), "=".join(kana), key_classes(code, index), notes])
    for name, code, records in meridians:
        if COUNTS.get(code) != len(records):
            sys.exit(f"{name}: {len(records)} points, the standard set has {COUNTS.get(code)}")
    if len(meridians) != len(COUNTS):
        sys.exit(f"{len(meridians)} meridians, the standard set has {len(COUNTS)}")
    unused = sorted(set(words) - used)
    if unused:
        sys.exit("indications.txt has words no point uses: " + " ".join(unused))
    return meridians


def read_flows():
    sections = []
    for number, line in read_lines("flows.txt"):
        if line.startswith("[") and line.endswith("]"):
            sections.append((line[1:-1], []))
        elif sections:
            sections[-1][1].append(line)
        else:
            sys.exit(f"flows.txt:{number}: text before the first section")
    return sections


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    words = read_indications()
    meridians = read_points(words)
    flows = read_flows()
    if [name for name, _ in flows] != [name for name, _, _ in meridians]:
        sys.exit("flows.txt needs one section per meridian, in the meridians' order")
    ana = []
    for _, _, records in meridians:
        for record in records:
            for value in record:
                if not value or "\r" in value or "\n" in value:
                    sys.exit(f"empty or broken field in {record}")
                ana.append(value + END_MARK + CRLF)
            ana.append(END_MARK + CRLF)
    write(os.path.join(out, "Ana.dat"), "".join(ana))
    ruchu = []
    for name, lines in flows:
        ruchu.append(f"[{name}]" + CRLF)
        ruchu.extend(line + CRLF for line in lines)
    write(os.path.join(out, "ruchu.dat"), "".join(ruchu))


if __name__ == "__main__":
    main()
