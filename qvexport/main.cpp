// qvexport: the race database as tidy UTF-8 tables (sqlite, csv, xlsx).
#include "qvexport/qvexport.h"

int main(int argc, char **argv)
{
    qv::exporter::ExportOptions options;
    std::string fault = qv::exporter::parse_arguments({argv + 1, argv + argc}, options);
    // Both are answered before the fault check: parse_arguments returns as soon as it meets
    // either, so they need no --format or OUT. A fault in an earlier argument still ends with code
    // 2.
    if (options.columns) {
        std::fputs(qv::exporter::tables_markdown().c_str(), stdout);
        return 0;
    }
    if (options.help) {
        std::fputs(qv::exporter::usage().c_str(), stdout);
        return 0;
    }
    if (!fault.empty()) {
        std::fprintf(stderr, "qvexport: %s\n", fault.c_str());
        return 2;
    }
    return qv::exporter::run_export(options, stderr, stdout, stderr);
}
