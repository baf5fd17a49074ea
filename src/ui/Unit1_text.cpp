// Replacement in the formatted text.
#include "Unit1.h"

void TForm1::btn_rtf_1Click() {}
void TForm1::btn_rtf_TousClick() {}
