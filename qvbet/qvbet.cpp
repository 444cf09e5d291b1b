// The older terminal's texts, and qvbet's own entry points.
#include "qvbet/qvbet.h"
#include "qvbet/terminal.h"

namespace qv::bet {

const Variant &variant()
{
    // login_title and guide_title are matched as prefixes, so the doubled spaces of the first keep
    // the login window apart from the bet-guide question. select_info divides the grid's client
    // height by grid_rows to place its clicks.
    static const Variant older = {
        .newer = false,
        .frame_class = "ThunderRT6FormDC",
        .edit_class = "ThunderRT6TextBox",
        .combo_class = "ThunderRT6ComboBox",
        .option_class = "ThunderRT6OptionButton",
        .login_title = "JRA PAT  for  Win",
        .guide_title = "JRA PAT for Win",
        .ok_caption = "ＯＫ",
        .main_title = "JRA PAT for Win98/95",
        .message_title = "ﾒｯｾｰｼﾞ",
        .error_message_title = "ｴﾗｰﾒｯｾｰｼﾞ",
        .end_title = "JRA PAT for Win 98/95",
        .grid_rows = 5,
    };
    return older;
}

const PatLibrary &library() { return this_library(); }

} // namespace qv::bet
