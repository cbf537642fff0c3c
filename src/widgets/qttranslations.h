#pragma once

// Qt's own texts in Chinese: the file dialogs ("查看：", "文件名：", "取消"), the context menus of text boxes
// and the standard buttons. The program speaks Chinese whatever the machine's locale. True when Qt's
// translation was found (package qt6-translations-l10n); without it those texts stay English.
bool InstallQtTranslations();
