// qvtheory: the theory editor. Takes no arguments; its only window is the
// theory list dialog. ASCII only (Qt); its texts come from TheoryTexts.
#include "qvtheory/start.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return qv::theory::run_program();
}
