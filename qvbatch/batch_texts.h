// Every text of the batch prediction dialog and its host, in CP932: the
// captions and labels of the controls, the progress texts, the messages and
// the error texts of the dial-up and mail libraries. Compiled as CP932;
// includes no Qt header.
// Shared with the host program qvpredict.
#ifndef QVBATCH_BATCH_TEXTS_H
#define QVBATCH_BATCH_TEXTS_H

#include <string>
#include <string_view>

namespace qv::batch {

class BatchTexts {
public:
    static std::string_view program_name(); // "qvpredict"
    static std::string_view caption();      // "レース一括予想"
    // The bet list (index = bet type) and the one-letter column of the
    // applied list.
    static std::string_view bet_name(int bettype);   // "馬連" .. "３連複", "ﾜｲﾄﾞ" in the list
    static std::string_view bet_letter(int bettype); // 馬 枠 ワ 単 複 Ｔ ３
    static std::string year_item(int year);          // "%d年"
    static std::string count_label(int count);       // "%d件"
    // Column headings of the race list and the applied list.
    static std::string_view race_columns(int column);    // R, レース名, 頭, 距離
    static std::string_view applied_columns(int column); // 券, レース, 理論名
    static std::string_view applied_group();             // 適用レース
    // Buttons by control id ("" for another id).
    static std::string_view button(int id);
    static std::string progress_text(std::string_view race, std::string_view theory);

    // Messages.
    static std::string_view no_theory();
    static std::string_view no_memory();      // メモリが不足しています。
    static std::string_view run_failed();     // 予想に失敗しました。
    static std::string_view no_server();      // SMTPサーバ名が設定されていません。
    static std::string_view no_address();     // 送信先メールアドレスが設定されていません。
    static std::string_view dialling();       // ダイヤルアップ接続中です。
    static std::string_view sending();        // メールを送信しています。
    static std::string_view hanging_up();     // ダイヤルアップ切断中です。
    static std::string subject(int yyyymmdd); // 蹄音予想結果(%4d/%02d/%02d)
    static std::string_view mail_caption();   // Error
    // The error texts of the dial-up (network) and the mail library.
    static std::string_view error_text(unsigned long code, bool network);

    // The result dialog.
    static std::string_view result_caption(); // 結果
    static std::string_view save_button();    // 保存(&S)...
    static std::string_view close_button();   // 閉じる
    static std::string_view save_filter();    // テキストファイル (*.txt);;すべてのファイル (*)
    static std::string_view error_caption();  // エラー
    static std::string create_failed(std::string_view file);
    static std::string write_failed(std::string_view file);
    // The about dialog.
    static std::string_view about_caption();
    static std::string_view about_item();
    static std::string_view suite_name();
    static std::string version();
};

} // namespace qv::batch

#endif
