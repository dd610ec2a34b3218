/*
 * Lets EditorApp parse the arguments and then run with them; the help flag is read only after a
 * successful parse, so a parse failure takes precedence over it.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "editor/EditorApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    EditorOptions options;
    std::string error;
    if (!EditorApp::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "stage-editor: %s\n%s", error.c_str(), EditorApp::Usage().c_str());
        return EditorApp::kExitUsage;
    }
    if (options.help) {
        std::fputs(EditorApp::Usage().c_str(), stdout);
        return 0;
    }
    return EditorApp::Run(options);
}
