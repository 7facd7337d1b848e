#include "EarlyFormMain.h"

#include "EarlyEdition.h"
#include "EarlyMBForm.h"

namespace early {

TEarlyForm_Main::TEarlyForm_Main(QWidget* parent) : TWindowHost(EarlyEdition(), parent)
{
    CreateParts([this] { CreateMB1(); });
    FLink = std::make_unique<TEarlyMBInstrumentLink>(*MB1);
    AttachLink(*FLink);
    FormCreate();
}

TEarlyForm_Main::~TEarlyForm_Main() = default;

// MB1 as the form description stores it; it lies above the system box.
void TEarlyForm_Main::CreateMB1()
{
    MB1 = LoadMB(this, MB1Form());
    MB1->raise();
}

} // namespace early
