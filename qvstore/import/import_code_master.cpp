// Code masters: the import of code-master text files (kinds 16 to 22) and
// the built-in masters that QVB_set_DBcode writes. Codes and texts reach the
// tables as bound values only, so a text with a quote is stored like any
// other.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/code_master.h"

#include "qvutil/qvutil.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qv::store::imp {

namespace {

// The three statements of one master: the count by code, the insert and
// the update of the text.
class CodeMaster {
public:
    bool prepare(std::string_view table, std::string_view key)
    {
        std::string t(table), k(key);
        if (!count_.prepare("select count(*) from " + t + " where " + k + "=?;") ||
            !insert_.prepare("insert into " + t + " (" + k + ", NAIYO) values (?, ?);") ||
            !update_.prepare("update " + t + " set NAIYO=? where " + k + "=?;"))
            return false;
        bool bound = db_bind_text_param(count_.get(), 1, code_, nullptr) == 0 &&
                     db_bind_text_param(insert_.get(), 1, code_, nullptr) == 0 &&
                     db_bind_text_param(insert_.get(), 2, text_, nullptr) == 0 &&
                     db_bind_text_param(update_.get(), 1, text_, nullptr) == 0 &&
                     db_bind_text_param(update_.get(), 2, code_, nullptr) == 0;
        return bound || FileImport::fail(QVB_ERR_SQL);
    }

    // Inserts the code with its text, or gives a stored code the text. False
    // when the count (1010), the insert (1008) or the update (1009) failed.
    bool put(std::string_view code, std::string_view text)
    {
        qv::cp932_copy(code_, sizeof code_, code);
        qv::cp932_copy(text_, sizeof text_, text);
        int n = db_count_prepared(count_.get());
        if (n < 0)
            return FileImport::fail(QVB_ERR_PROBE);
        if (n == 0)
            return db_execute(insert_.get()) == 0 || FileImport::fail(QVB_ERR_INSERT);
        return db_execute(update_.get()) == 0 || FileImport::fail(QVB_ERR_UPDATE);
    }

private:
    Statement count_, insert_, update_;
    char code_[16] = {};
    char text_[layout::kCodeMasterLineMax + 1] = {};
};

// One line of a code-master file (its line end already cut) split into its
// code and its text: the line kept to its first 99 bytes (a character is
// never split; the rest of a longer line is dropped), the code its first
// `width` bytes, the text the rest without trailing ASCII blanks. False for
// a line shorter than its code, which holds no entry.
bool split_line(std::string_view line, int width, std::string_view &code, std::string_view &text)
{
    line = line.substr(0, qv::cp932_prefix(line, layout::kCodeMasterLineMax));
    if (line.size() < static_cast<std::size_t>(width))
        return false;
    code = line.substr(0, static_cast<std::size_t>(width));
    text = line.substr(static_cast<std::size_t>(width));
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return true;
}

// The longest line a code master holds before its line end: a code and a
// name, never a record of many fields.
constexpr std::size_t kCodeMasterLineLongest = 256;

// Whether a line (its line end cut) is one a code master of this kind holds:
// not longer than kCodeMasterLineLongest, CP932 text without control bytes
// (a tab allowed), and, when it is long enough to hold an entry, a code of
// ASCII letters, digits and blanks. A data file of another kind (fixed binary
// records, or records far longer than a line) fails here.
bool master_line(std::string_view line, int width)
{
    if (line.size() > kCodeMasterLineLongest)
        return false;
    const char *p = line.data(), *end = p + line.size();
    while (p < end) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (qv::cp932_is_lead(c)) {
            if (p + 1 >= end || !qv::cp932_is_trail(static_cast<unsigned char>(p[1])))
                return false;
            p += 2;
            continue;
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F || c == 0x80 || c == 0xA0 || c >= 0xFD)
            return false;
        ++p;
    }
    if (line.size() < static_cast<std::size_t>(width))
        return true; // holds no entry, passed over
    for (char c : line.substr(0, static_cast<std::size_t>(width)))
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' '))
            return false;
    return true;
}

// Lines end with CR LF, LF or CR alone; a last line needs none. Every line
// is checked before the first is stored, so that a file of another kind
// stores nothing.
bool import_lines(const std::string &content, const layout::CodeMasterKind &k)
{
    CodeMaster master;
    if (!master.prepare(k.table, k.key))
        return false;
    for (int pass = 0; pass < 2; ++pass) {
        std::string_view rest(content);
        while (!rest.empty()) {
            std::size_t end = rest.find_first_of("\r\n");
            std::string_view line = rest.substr(0, end);
            if (end == std::string_view::npos)
                rest = {};
            else
                rest = rest.substr(end + (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? 2 : 1));
            if (pass == 0) {
                if (!master_line(line, k.width))
                    return FileImport::fail(QVB_ERR_READ_RECORD,
                                            "コードマスタの行ではありません: 種別の違うファイルか壊れたファイルです");
                continue;
            }
            std::string_view code, text;
            if (split_line(line, k.width, code, text) && !master.put(code, text))
                return false;
        }
    }
    return true;
}

// ---- The built-in masters ------------------------------------------------------

struct Row {
    const char *code, *text;
};

struct BuiltIn {
    const char *table, *key;
    std::vector<Row> rows;
};

const std::vector<BuiltIn> &built_in_masters()
{
    static const std::vector<BuiltIn> masters = {
        {"QVSEIBET", "SEIBET", {{"0", "牡"}, {"1", "牝"}, {"2", "セン"}}},
        {"QVYOUBI1", "YOUBI1", {{"1", "祝日"}, {"2", "振替休日"}, {"3", "国民の休日"}}},
        {"QVYOUBI2",
         "YOUBI2",
         {{"1", "土"}, {"2", "日"}, {"3", "月"}, {"4", "火"}, {"5", "水"}, {"6", "木"}, {"7", "金"}}},
        {"QVCYUTI", "CYUTI", {{"0", "中央"}, {"1", "南関東"}, {"2", "その他の公営"}, {"3", "道営"}, {"4", "外国"}}},
        {"QVIPNTOK", "IPNTOK", {{"0", "一般"}, {"1", "特別"}, {"2", "準重賞"}, {"3", "重賞"}}},
        {"QVHIRSYO", "HIRSYO", {{"0", "平地"}, {"1", "障害"}}},
        {"QVGRADE", "GRADE", {{"0", "G1"}, {"1", "G2"}, {"2", "G3"}, {"3", "JG1"}, {"4", "JG2"}, {"5", "JG3"}}},
        {"QVBEBAHN", "BEBAHNCD", {{"00", "別定"}, {"01", "馬齢"}, {"02", "ハンデ"}, {"03", "定量"}, {"04", "規定"}}},
        {"QVJYOHUKA2", "JYOHUK2", {{"1", "○指定"}, {"2", "○特指"}, {"3", "□指定"}, {"4", "○指"}}},
        {"QVNSEIGEN",
         "NSEIGEN",
         {{"0", "サラ障害"},
          {"1", "サラ2歳"},
          {"2", "サラ3歳"},
          {"3", "サラ3歳以上"},
          {"4", "サラ4歳以上"},
          {"5", "アラブ2歳"},
          {"6", "アラブ3歳"},
          {"7", "アラブ3歳以上"},
          {"8", "サラ障害3歳以上"},
          {"9", "サラ障害4歳以上"},
          {"A", "アラブ4歳以上"},
          {"B", "サラ4歳"},
          {"C", "アラブ4歳"},
          {"K", "サラ系"}}},
        {"QVJYONS",
         "JYONS",
         {{"0", "2歳"},
          {"1", "3歳"},
          {"2", "4歳"},
          {"3", "3,4,5歳"},
          {"4", "4,5,6歳"},
          {"5", "3歳以上"},
          {"6", "4歳以上"},
          {"7", "3,4歳"},
          {"8", "4,5歳"}}},
        {"QVIJYOIKA",
         "IJYOIKA",
         {{"0", "以上"},
          {"1", "以下"},
          {"2", "～"},
          {"3", "未満"},
          {"4", "・"},
          {"5", "以上"},
          {"6", "以下"},
          {"7", "未満"}}},
        {"QVDASHIBA", "DASHIBA", {{"0", "ダート"}, {"1", "芝"}}},
        {"QVUSA", "USA", {{"0", "右"}, {"1", "左"}, {"2", "直線"}}},
        {"QVUTISOTO",
         "UTISOTO",
         {{"0", "内"}, {"1", "外"}, {"2", "外→内"}, {"3", "タスキ"}, {"4", "大障害"}, {"5", "内2週"}, {"6", "内→外"}}},
        {"QVCOURSE", "COURSE", {{"0", "A"}, {"1", "B"}, {"2", "C"}, {"3", "D"}, {"4", "A1"}, {"5", "A2"}}},
        {"QVPACE", "PACE", {{"0", "H"}, {"1", "M"}, {"2", "S"}}},
        {"QVTENKI", "TENKI", {{"0", "晴"}, {"1", "曇"}, {"2", "雨"}, {"3", "小雨"}, {"4", "雪"}, {"5", "風"}}},
        {"QVBABA", "BABA", {{"0", "良"}, {"1", "稍"}, {"2", "重"}, {"3", "不良"}}},
        {"QVKMID1", "KMID1", {{"1", "逆"}, {"2", "1週"}, {"3", "逆1週"}, {"4", "2週"}}},
        {"QVKMID2",
         "KMID2",
         {{"00", "スタンド前"},
          {"01", "向正面"},
          {"02", "2角"},
          {"03", "3角"},
          {"04", "4角"},
          {"05", "タスキ"},
          {"06", "バンケット"},
          {"07", "水濠"},
          {"08", "大竹柵"},
          {"09", "大土塁"},
          {"10", "赤レンガ"},
          {"11", "発馬"},
          {"12", "1角"},
          {"13", "大いけ垣"}}},
        {"QVBYOSO", "BYOSO", {{"0", "◎"}, {"1", "○"}, {"2", "▲"}, {"3", "△"}, {"4", "×"}}},
        {"QVCYAKFUK",
         "CYAKFUK",
         {{"31", "落馬"},
          {"32", "失格"},
          {"33", "中止"},
          {"34", "取消"},
          {"35", "除外"},
          {"36", "降着"},
          {"37", "繰上げ"}}},
        {"QVTKESIF",
         "TKESIF",
         {{"1", "出走取消"},
          {"2", "出走除外"},
          {"3", "競走除外"},
          {"4", "競走中止"},
          {"5", "放馬"},
          {"6", "発走除外"}}},
        {"QVCYAKUS2",
         "CYAKUS2",
         {{"0", "ハナ"},
          {"1", "アタマ"},
          {"2", "クビ"},
          {"3", "1/2"},
          {"4", "1/4"},
          {"5", "3/4"},
          {"7", "大差"},
          {"8", "同着"}}},
        {"QVITID4", "ITID4", {{"0", "最内"}, {"1", "内"}, {"2", "中"}, {"3", "外"}, {"4", "大外"}}},
        {"QVTKYAJIR", "TKYAJIR", {{"1", "一変"}, {"2", "平行"}, {"3", "下降"}, {"4", "良化"}, {"5", "下降気味"}}},
        {"QVTOUZAI", "TOUZAI", {{"1", "西"}, {"2", "東"}, {"3", "招待"}}},
        {"QVRTMKMM", "RTMKMM", {{"1", "栗東"}, {"2", "美浦南"}, {"3", "美浦北"}}},
        {"QVTKYO", "TKYO", {{"1", "短"}, {"2", "中"}, {"3", "長"}}},
        {"QVKOUSETU", "KOUSETU", {{"1", "◎"}, {"2", "○"}, {"3", "△"}}},
        {"QVSHIKAKU", "SHIKAKU", {{"0", "資格なし"}, {"1", "平・障"}, {"2", "平地"}, {"3", "障害"}}},
        {"QVDELFLG", "DELFLG", {{"0", "現役"}, {"1", "抹消"}, {"2", "引退"}}},
        {"QVYUNYUF", "YUNYUF", {{"1", "日本馬"}, {"2", "持込馬"}, {"3", "輸入馬"}, {"4", "招待馬"}, {"5", "外国馬"}}},
    };
    return masters;
}

} // namespace

int import_code_master_file(const char *path, int kind)
{
    const layout::CodeMasterKind *k = layout::code_master_kind(kind);
    if (!k)
        return FileImport::fail(QVB_ERR_KIND) ? 1 : 0;
    // One transaction per file, as every data file: all lines or none. An
    // empty file imports nothing, as for every kind.
    FileImport f;
    std::string content;
    if (!f.open_text(path, content))
        return 0;
    return f.finish(import_lines(content, *k));
}

} // namespace qv::store::imp

extern "C" int QVB_set_DBcode(void)
{
    return qv::store::guarded(QVB_ERR_SQL, 0, [&]() -> int {
        using namespace qv::store;
        using namespace qv::store::imp;
        if (!db_is_connected()) {
            db_set_last_error(QVB_ERR_NOT_CONNECTED);
            return 0;
        }
        // Every row is committed as it is written; the connection's own mode
        // comes back at the end, so that a later import is one transaction again.
        const bool manual = db_in_manual_commit();
        if (db_set_manual_commit(0) != DB_OK) {
            db_set_last_error(QVB_ERR_SQL);
            return 0;
        }
        bool ok = true;
        for (const BuiltIn &m : built_in_masters()) {
            CodeMaster master;
            if (!master.prepare(m.table, m.key)) {
                ok = false;
                continue;
            }
            // A row that fails ends its master's rows; the next master follows.
            for (const Row &r : m.rows)
                if (!master.put(r.code, r.text)) {
                    ok = false;
                    break;
                }
        }
        if (manual && db_set_manual_commit(1) != DB_OK) {
            db_set_last_error(QVB_ERR_MANUAL_COMMIT);
            ok = false;
        }
        return ok ? 1 : 0;
    });
}
