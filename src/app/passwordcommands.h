#pragma once

class QWidget;

// 修改当前用户密码: the logged-in operator changes his own password (old one first, new one twice).
void XiuGaiDangQianYongHuMiMa(QWidget *parent);
