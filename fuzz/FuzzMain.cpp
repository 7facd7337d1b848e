// A libFuzzer program for one target: QM_FUZZ_TARGET names its function.
#include "FuzzTargets.h"

#include <QApplication>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Widgets need an application; libFuzzer's own arguments stay its own.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "qm4870-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return qmfuzz::QM_FUZZ_TARGET(data, size);
}
