// Replacement in the RTF code.
#include "Unit1.h"

void TForm1::btn_Remplace_Code1Click() {}
void TForm1::BTN_Remplace_CodeTOUSClick() {}
