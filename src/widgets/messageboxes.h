#pragma once

// The screen side of ShowTiShi, AskYesNo, ShowErrorAndLog and InputText: real boxes while a widget
// application runs. Every program that links this library gets them installed when its application object
// is created (the library is linked whole for that reason); calling it again changes nothing.
void InstallScreenPresenters();
