// Settings load and save.
#include "Unit1.h"

#include "TJvDirectoryEdit.h"
#include "zt32_ini.h"

void TForm1::INI_GETExecute()
{
    JvDirectoryEdit1->setText(INI_AppDir());
}

void TForm1::INI_SAVEExecute() {}
