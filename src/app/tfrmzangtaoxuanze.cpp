#include "app/tfrmzangtaoxuanze.h"

#include "common/tcols_vo.h"

TFrmZangTaoXuanZe::TFrmZangTaoXuanZe(QWidget *parent) : TFrmBase(parent) {}
TFrmZangTaoXuanZe::~TFrmZangTaoXuanZe() = default;
void TFrmZangTaoXuanZe::ChuShiZhi() {}
void TFrmZangTaoXuanZe::FormShow() {}
bool TFrmZangTaoXuanZe::FormCloseQuery() { return true; }
bool TFrmZangTaoXuanZe::FillDbGrd1() { return false; }
void TFrmZangTaoXuanZe::btn1Click() {}
void TFrmZangTaoXuanZe::btn2Click() {}
void TFrmZangTaoXuanZe::btn3Click() {}
void TFrmZangTaoXuanZe::btn4Click() {}
void TFrmZangTaoXuanZe::saveLayout() {}
