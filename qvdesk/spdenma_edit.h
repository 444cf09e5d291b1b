// The assumed race-card editor without widgets (private to qvdesk):
// SpDenmaEdit works on the caller's 15429-byte card in place: the header
// fields as the editor's list indexes, the runner slots and their lines,
// storing a horse into a slot, adding nominated runners (">>"), removing
// slots ("<<") and the checks of saving, each with the editor's message.
// CP932 texts.
#ifndef QVDESK_SPDENMA_EDIT_H
#define QVDESK_SPDENMA_EDIT_H

#include "qvbase/records.h"

#include <string>
#include <vector>

namespace qv::desk {

// The editor's header values: list indexes and numbers.
struct SpDenmaHeader {
    std::string name; // the race name, trailing blanks removed
    int place = 0;    // 0 to 9, the place code
    int meeting = 0;  // index of 回次 (value - 1)
    int day = 0;      // index of 日次 (value - 1)
    int course = 0;   // 0 to 12 the flat courses, 13 jumps
    int distance = 1000;
    int count = 1;
};

// What the editor shows of a slot.
struct SpDenmaSlot {
    std::string horse_name, horse_code; // "未設定" and "" for an empty slot
    std::string jockey_name, jockey_code;
    int weight = 550; // tenths of a kilogram, 0 to 700
    bool scratched = false;
    bool has_jockey() const { return !jockey_code.empty(); }
};

enum class SpDenmaMessage {
    kNone,
    kNoHorse,     // 馬名を設定してください。
    kNoSlot,      // 登録位置が未決定です。
    kNoName,      // 名称を設定してください。
    kUnsetRunner, // 設定されていない登録馬情報が存在します。
    kTooMany,     // 99頭を越える登録は出来ません。
    kNoEmptySlot, // 追加できません。...
};

// The texts of the list dialog and the editor.
struct SpDenmaTexts {
    static std::string list_title();   // 想定出馬表登録一覧
    static std::string store_failed(); // 想定出馬表の保存に失敗しました。
    // A button or label of the dialogs by control id ("" for another id):
    // 1080 適用, 1081 ">>", 1082 "<<", 1076 and 1077 "...", 1078 騎手未設定,
    // 1091 the scratch box, 1079 決定, 1083 表示(&V), 1084 登録(&R), 2 ｷｬﾝｾﾙ;
    // the list dialog's 1 表示, 1085 新規作成(&N), 1086 編集(&E), 1087
    // 削除(&D), 3 閉じる; the editor's labels 2001 to 2011.
    static std::string control(int id);
};

class SpDenmaEdit {
public:
    static constexpr int kSize = qv::base::rec::spdenma::kSize;
    static constexpr int kSlots = qv::base::rec::spdenma::kRunners;
    static constexpr int kNameBytes = 30;

    // A new card: blanks, place "00", flat, course "10 ", 1000 m, 1 runner.
    static std::string new_card();
    static std::string message_text(SpDenmaMessage m);
    static std::vector<std::string> places();
    static std::vector<std::string> courses();
    static std::vector<std::string> meetings(); // "１" to "８"
    static std::string unset();                 // 未設定
    static std::string title(bool editing);

    // The card, borrowed: 15429 bytes.
    explicit SpDenmaEdit(char *card) : card_(card) {}

    SpDenmaHeader load() const;
    // The lines of slots 0 to count - 1: the horse name or "未設定".
    std::vector<std::string> lines(int count) const;
    SpDenmaSlot slot(int s) const;
    bool empty(int s) const;

    // "決定": the current horse (code, name), jockey (code, name) and the
    // weight and scratch mark into slot s; the horse's and jockey's records
    // are looked up for the copied fields.
    SpDenmaMessage decide(int s, const SpDenmaSlot &current);

    // ">>": the nominated runners (racedhrec records) chosen, in selection
    // order, into consecutive slots from the first empty one; count is
    // raised when needed. first gets the first slot written.
    SpDenmaMessage add(const std::vector<const char *> &runners, int &count, int &first);

    // "<<": the slots removed from the last to the first, the later ones
    // moving up; the count stays. The lowest removed slot.
    int remove(std::vector<int> slots, int count);

    // "適用" on the header values of a new card (editing false): the race's
    // place, meeting, day, course and distance; "【想定】" and its name when
    // the name is empty; its runner count (at most 18) when the count is 1
    // or less. race: a racedrec record.
    static void apply_race(const char *race, bool editing, SpDenmaHeader &h);
    // A race's name in the editor's list (30 bytes, trailing blanks removed).
    static std::string race_name(const char *race);

    // Saving: the checks, then the header into the card. bad_slot gets the
    // unset slot of kUnsetRunner.
    SpDenmaMessage save(const SpDenmaHeader &h, int &bad_slot);

private:
    char *entry(int s) const { return card_ + qv::base::rec::spdenma::runner_offset(s); }
    char *card_;
};

} // namespace qv::desk

#endif
