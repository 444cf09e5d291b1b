// The watch-list sheet without widgets (private to qvdesk): one watch-list
// entry's classification, favourable and elimination conditions and memo,
// read from and written back to the user data as the condition record
// (534 bytes) and the memo record. CP932 texts.
#ifndef QVDESK_CHECK_SHEET_H
#define QVDESK_CHECK_SHEET_H

#include <array>
#include <string>
#include <vector>

namespace qv::desk {

// One condition page (the same members for every kind; a kind's page shows
// only its own fields, and the others stay off and 0).
struct CheckConditions {
    bool active = false;
    std::array<bool, 10> places{};      // 京都 .. 函館 in the page's order
    std::array<bool, 3> surfaces{};     // 芝 ダート 障害
    int dist_from = 0, dist_to = 0;     // metres, 0 to 9999
    std::array<bool, 3> turns{};        // 右 左 直線
    int weight_from = 0, weight_to = 0; // tenths of kg, 0 to 999
    std::array<bool, 8> gates{};
    std::string jockey_code, jockey_name; // horse pages
    int body_from = 0, body_to = 0;       // kg, 0 to 999
    int body_change = 0;                  // kg, 0 to 99
    std::array<bool, 8> classes{};
    std::string stable_code, stable_name; // jockey pages
    std::array<bool, 3> sexes{};

    bool operator==(const CheckConditions &) const = default;
};

class CheckSheet {
public:
    static constexpr int kRecordSize = 534;
    static constexpr int kMemoSize = 1173;

    // Takes the 25-byte entry and the entity's name: false (nothing to edit)
    // for no entry or a kind other than '1' to '4'.
    bool open(const char *entry, const std::string &name);
    // Reads the condition record and the memo of the entry.
    void load();
    // OK: writes the condition record and, when the text is not empty, the
    // memo. The failures' messages, in order; the other store is still tried.
    std::vector<std::string> save();

    // From and to the condition record's bytes: a damaged classification
    // reads as none; names of codes are not looked up here.
    void read_record(const char *record);
    std::string record() const;
    // The memo record: blank-padded title, text zero-terminated when
    // shorter than its field.
    std::string memo_record() const;

    char kind() const { return kind_; }
    const std::string &code() const { return code_; } // the 20-byte field
    const std::string &name() const { return name_; }
    // The memo letter and the code's length of the kind.
    char memo_letter() const;
    int code_length() const;
    // Which fields the kind's condition page shows.
    bool has_weight() const { return kind_ == '1' || kind_ == '2'; }
    bool has_gates() const { return kind_ == '1'; }
    bool has_jockey() const { return kind_ == '1'; }
    bool has_body() const { return kind_ == '1'; }
    bool has_classes() const { return kind_ != '1'; }
    bool has_stable() const { return kind_ == '2'; }
    bool has_sexes() const { return kind_ == '2' || kind_ == '4'; }

    int classification = 0; // 0 なし .. 3 要注意
    CheckConditions good, bad;
    std::string memo_title, memo_text;
    // After save: the record tells of conditions; a memo was stored.
    bool conditions_flag = false;
    bool memo_flag = false;

    // Texts.
    static std::string cancel();                    // ｷｬﾝｾﾙ
    static std::string caption();                   // チェック
    std::string kind_word() const;                  // 競走馬 騎手 種牡馬 厩舎
    static std::vector<std::string> classes_list(); // なし 推奨 狙い 要注意
    static std::string page_title(int page);        // 基本 得意条件 消し条件 メモ
    static std::vector<std::string> place_names();
    static std::vector<std::string> surface_names();
    static std::vector<std::string> turn_names();
    static std::vector<std::string> class_names();
    static std::vector<std::string> sex_names();
    static std::string label(int control);  // the page's other labels by control
    static std::string conditions_failed(); // 条件の保存に失敗しました。
    static std::string memo_failed();       // メモの保存に失敗しました。

private:
    void resolve(std::string &code, std::string &name, bool jockey) const;

    char kind_ = 0;
    std::string entry_;
    std::string code_;
    std::string name_;
};

} // namespace qv::desk

#endif
