// The theory editor's start-up: the single-instance test, the program's own
// profile, the database, the theory collection and the theory list dialog,
// and the program's run. ASCII only. Private to qvtheory and its tests.
#ifndef QVTHEORY_START_H
#define QVTHEORY_START_H

#include "qvtheory/list_dialog.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/theory/ZTheories.h"

#include <memory>
#include <string>

namespace qv {
class QtServices;
}

namespace qv::theory {

// The program's registry key and its profile file.
inline constexpr const char *kRegistryKey = "Sorahane\\Fudo\\qvtheory";
std::string profile_file();

class TheoryApp {
public:
    enum class Start { ok, running, no_database };
    TheoryApp();
    ~TheoryApp();
    TheoryApp(const TheoryApp &) = delete;
    TheoryApp &operator=(const TheoryApp &) = delete;

    // Everything up to the theory list dialog, made but not shown. `running`
    // when another instance runs (it has been brought to the front);
    // `no_database` with the database's error text in error().
    Start init();
    const std::string &error() const { return error_; }
    ListDialog *dialog() const { return dialog_.get(); }
    ZHorseDB &database() { return db_; }
    // The construction dialog (qvbuild) for the list's request, run modal.
    void construct(const ConstructRequest &request);

private:
    ZHorseDB db_;
    std::unique_ptr<qv::QtServices> services_;
    std::unique_ptr<ZTheories> theories_;
    std::unique_ptr<ListDialog> dialog_;
    std::string error_;
};

// The whole program over a running QApplication: its exit code (1 when the
// database cannot be opened, after the stop box).
int run_program();

} // namespace qv::theory

#endif
