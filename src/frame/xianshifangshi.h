#pragma once

// 显示方式 (DanJuXianShiFangShi): how an entry window opens its record or document. The values are the ones
// the openers pass (the lists, the graphic menu); any other value makes the window refuse with
// "载入参数选项错误！".
enum TXianShiFangShi : int
{
    XsCaKan = 1,        // 查看: view
    XsTianJia = 2,      // 添加: add
    XsFuZhiTianJia = 3, // 复制添加: add from a copy of an existing one
    XsXiuGai = 4,       // 修改: change
};

// Whether the mode adds a new record (add, or add from a copy).
constexpr bool IsAdding(TXianShiFangShi mode)
{
    return mode == XsTianJia || mode == XsFuZhiTianJia;
}

// Whether the mode loads an existing record (view, copy, change).
constexpr bool LoadsRecord(TXianShiFangShi mode)
{
    return mode == XsCaKan || mode == XsFuZhiTianJia || mode == XsXiuGai;
}
