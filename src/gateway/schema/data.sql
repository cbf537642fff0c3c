/* Account-set database (data.mdb). Run on a database created with DEFAULT CHARACTER SET UTF8:
   the procedure bodies declare variables with COLLATE UNICODE_CI and no character set of their own. */

CREATE DOMAIN ID_HAO AS VARCHAR(30) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN SANG_PIN_MIN_CEN AS VARCHAR(100) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN SANG_PIN_XIN_HAO AS VARCHAR(100) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN JI_LIANG_DAN_WEI AS VARCHAR(20) CHARACTER SET UTF8 COLLATE UNICODE_CI;
/* person names: employees, handlers, operators, auditors */
CREATE DOMAIN REN_MIN AS VARCHAR(50) CHARACTER SET UTF8 COLLATE UNICODE_CI;
/* business-partner names */
CREATE DOMAIN DAN_WEI_MIN AS VARCHAR(100) CHARACTER SET UTF8 COLLATE UNICODE_CI;
/* category names: the detail procedures walk them through VARCHAR(10) variables */
CREATE DOMAIN LEI_BIE_MIN AS VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN DAN_JU_BIAN_HAO AS VARCHAR(30) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN WEN_BEN_10 AS VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN WEN_BEN_20 AS VARCHAR(20) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN WEN_BEN_50 AS VARCHAR(50) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN WEN_BEN_100 AS VARCHAR(100) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN WEN_BEN_200 AS VARCHAR(200) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN WEN_BEN_500 AS VARCHAR(500) CHARACTER SET UTF8 COLLATE UNICODE_CI;
CREATE DOMAIN JIN_E AS NUMERIC(18,4) DEFAULT 0;
CREATE DOMAIN BIAO_ZHI AS SMALLINT DEFAULT 0;

/* Keys of notes and records ("yyyymmddhhnnsszzz"): the wall-clock millisecond the last key stands for, so that
   programs writing one account set at the same time never make the same key (see TDm1::dmNewKey). */
CREATE SEQUENCE GEN_LSH;

CREATE EXCEPTION CtrlMemberCanNotDelete 'CtrlMemberCanNotDelete: 操作员不能被删除';
/* Firebird lets a UNIQUE key hold many NULLs, so top-level categories (no parent) are checked by trigger;
   the text carries the words the category windows look for. */
CREATE EXCEPTION LbmcNotUnique 'violation of UNIQUE KEY: 同级分类下已存在相同的类别名称';

CREATE TABLE xtsz (
    djxsw SMALLINT,
    slxsw SMALLINT,
    jexsw SMALLINT,
    gsm WEN_BEN_100,
    gsdz WEN_BEN_200,
    lxr WEN_BEN_50,
    dh WEN_BEN_50,
    cz WEN_BEN_50,
    yb WEN_BEN_20,
    wz WEN_BEN_100,
    yj WEN_BEN_100,
    ZDJXSP BIAO_ZHI,
    ZDJXYG BIAO_ZHI,
    ZDJXWLDW BIAO_ZHI
);

CREATE TABLE bhgz (
    stm WEN_BEN_50 NOT NULL,
    qz WEN_BEN_10,
    bhw WEN_BEN_10,
    CONSTRAINT PK_BHGZ PRIMARY KEY (stm),
    CONSTRAINT UNQ1_BHGZ UNIQUE (qz)
);

CREATE TABLE ygfl (
    lbbh ID_HAO NOT NULL,
    lbmc LEI_BIE_MIN NOT NULL,
    flbh ID_HAO,
    cc INTEGER DEFAULT 1,
    CONSTRAINT PK_YGFL PRIMARY KEY (lbbh),
    CONSTRAINT UNQ_YGFL_LBMC UNIQUE (flbh, lbmc),
    CONSTRAINT FK_YGFL_FLBH FOREIGN KEY (flbh) REFERENCES ygfl (lbbh) ON DELETE CASCADE
);

CREATE TABLE spfl (
    lbbh ID_HAO NOT NULL,
    lbmc LEI_BIE_MIN NOT NULL,
    flbh ID_HAO,
    cc INTEGER DEFAULT 1,
    CONSTRAINT PK_SPFL PRIMARY KEY (lbbh),
    CONSTRAINT UNQ_SPFL_LBMC UNIQUE (flbh, lbmc),
    CONSTRAINT FK_SPFL_FLBH FOREIGN KEY (flbh) REFERENCES spfl (lbbh) ON DELETE CASCADE
);

CREATE TABLE wldwfl (
    lbbh ID_HAO NOT NULL,
    lbmc LEI_BIE_MIN NOT NULL,
    flbh ID_HAO,
    cc INTEGER DEFAULT 1,
    CONSTRAINT PK_WLDWFL PRIMARY KEY (lbbh),
    CONSTRAINT UNQ_WLDWFL_LBMC UNIQUE (flbh, lbmc),
    CONSTRAINT FK_WLDWFL_FLBH FOREIGN KEY (flbh) REFERENCES wldwfl (lbbh) ON DELETE CASCADE
);

CREATE TABLE ygzl (
    id ID_HAO NOT NULL,
    ygxm REN_MIN NOT NULL,
    xb WEN_BEN_10,
    csrq DATE,
    rqrq DATE,
    sfzh WEN_BEN_20,
    sjhm WEN_BEN_20,
    dzyj WEN_BEN_100,
    bz WEN_BEN_200,
    lbbh ID_HAO,
    jm WEN_BEN_50,
    kdl BIAO_ZHI,
    mm WEN_BEN_50,
    qx WEN_BEN_500,
    CONSTRAINT PK_YGZL PRIMARY KEY (id),
    CONSTRAINT UNQ_YGZL_YGXM UNIQUE (ygxm),
    CONSTRAINT FK_YGZL_LBBH FOREIGN KEY (lbbh) REFERENCES ygfl (lbbh) ON DELETE CASCADE
);

CREATE TABLE spzl (
    id ID_HAO NOT NULL,
    spmc SANG_PIN_MIN_CEN NOT NULL,
    xhgg SANG_PIN_XIN_HAO,
    dw JI_LIANG_DAN_WEI,
    dj NUMERIC(18,4) DEFAULT 0,
    bz VARCHAR(50) CHARACTER SET UTF8 COLLATE UNICODE_CI,
    lbbh ID_HAO,
    txm VARCHAR(100) CHARACTER SET UTF8 COLLATE UNICODE_CI,
    jm VARCHAR(50) CHARACTER SET UTF8 COLLATE UNICODE_CI,
    CONSTRAINT PK_SPZL PRIMARY KEY (id),
    CONSTRAINT UNQ_SPZL_txm UNIQUE (txm),
    CONSTRAINT FK_SPZL_LBBH FOREIGN KEY (lbbh) REFERENCES spfl (lbbh) ON DELETE CASCADE
);

CREATE TABLE wldwzl (
    id ID_HAO NOT NULL,
    dwmc DAN_WEI_MIN NOT NULL,
    khh WEN_BEN_100,
    zh WEN_BEN_50,
    sh WEN_BEN_50,
    lxr WEN_BEN_50,
    lxdh WEN_BEN_50,
    cz WEN_BEN_50,
    lxdz WEN_BEN_200,
    dzyx WEN_BEN_100,
    bz WEN_BEN_200,
    lbbh ID_HAO,
    jm WEN_BEN_50,
    qcys JIN_E,
    qcyf JIN_E,
    CONSTRAINT PK_WLDWZL PRIMARY KEY (id),
    CONSTRAINT UNQ_WLDWZL_DWMC UNIQUE (dwmc),
    CONSTRAINT FK_WLDWZL_LBBH FOREIGN KEY (lbbh) REFERENCES wldwfl (lbbh) ON DELETE CASCADE
);

/* Notes name their parties by name; a rename of a partner or an employee is carried into the notes. */
CREATE TABLE shdzb (
    lsh ID_HAO NOT NULL,
    djbh DAN_JU_BIAN_HAO NOT NULL,
    ddh WEN_BEN_50,
    wldw DAN_WEI_MIN,
    dflxr WEN_BEN_50,
    dfdh WEN_BEN_50,
    dfdz WEN_BEN_200,
    jsr REN_MIN,
    cydw DAN_WEI_MIN,
    cyr WEN_BEN_50,
    cydh WEN_BEN_50,
    ydhm WEN_BEN_50,
    yf JIN_E,
    djje JIN_E,
    yhje JIN_E,
    yjje JIN_E,
    fphm WEN_BEN_50,
    ywrq DATE,
    lrsj TIMESTAMP DEFAULT current_timestamp,
    lry REN_MIN,
    bz WEN_BEN_500,
    wldwxx BIAO_ZHI,
    wlxx BIAO_ZHI,
    yx SMALLINT DEFAULT 1,
    ysh SMALLINT DEFAULT 0,
    shr REN_MIN,
    shsj TIMESTAMP,
    CONSTRAINT PK_SHDZB PRIMARY KEY (lsh),
    CONSTRAINT UNQ_SHDZB_DJBH UNIQUE (djbh),
    CONSTRAINT FK_SHDZB_WLDW FOREIGN KEY (wldw) REFERENCES wldwzl (dwmc) ON UPDATE CASCADE,
    CONSTRAINT FK_SHDZB_CYDW_WLDW FOREIGN KEY (cydw) REFERENCES wldwzl (dwmc) ON UPDATE CASCADE,
    CONSTRAINT FK_SHDZB_JSR_YGZL FOREIGN KEY (jsr) REFERENCES ygzl (ygxm) ON UPDATE CASCADE
);

CREATE TABLE shdcb (
    lsh ID_HAO NOT NULL,
    xh INTEGER NOT NULL,
    spmc SANG_PIN_MIN_CEN,
    xhgg SANG_PIN_XIN_HAO,
    dw JI_LIANG_DAN_WEI,
    dj NUMERIC(18,4) DEFAULT 0,
    sl NUMERIC(18,4) DEFAULT 0,
    je NUMERIC(18,4) DEFAULT 0,
    bz WEN_BEN_200,
    CONSTRAINT PK_SHDCB PRIMARY KEY (lsh, xh),
    CONSTRAINT FK_SHDCB_LSH FOREIGN KEY (lsh) REFERENCES shdzb (lsh) ON DELETE CASCADE
);

CREATE INDEX IDX_SHDZB_YWRQ ON shdzb (ywrq);
/* The last-number query of the numbering reads the highest number with a prefix backwards from here. */
CREATE DESCENDING INDEX IDX_SHDZB_DJBH_DESC ON shdzb (djbh);
CREATE INDEX IDX_SHDCB_SPMC ON shdcb (spmc, xhgg);
CREATE INDEX IDX_SPZL_SPMC ON spzl (spmc, xhgg);
/* Master-data lists: their default order (the name, descending) reads a page from these instead of sorting
   the table. Older account sets get them at login (gateway/schemaindexes.cpp lists the same statements). */
CREATE DESCENDING INDEX IDX_SPZL_SPMC_DESC ON spzl (spmc);
CREATE DESCENDING INDEX IDX_WLDWZL_DWMC_DESC ON wldwzl (dwmc);
CREATE DESCENDING INDEX IDX_YGZL_YGXM_DESC ON ygzl (ygxm);
/* Note list: its default order (the key, descending) reads a page from the key backwards; the date tree's
   first and last year come from both ends of the business date; a year or month of the date tree finds its
   notes by the year and the month of the date (the list's condition names them so). Older account sets get
   them at login (gateway/schemaindexes.cpp lists the same statements). */
CREATE DESCENDING INDEX IDX_SHDZB_LSH_DESC ON shdzb (lsh);
CREATE DESCENDING INDEX IDX_SHDZB_YWRQ_DESC ON shdzb (ywrq);
CREATE INDEX IDX_SHDZB_YWRQ_YEAR ON shdzb COMPUTED BY (extract(year from ywrq));
CREATE INDEX IDX_SHDZB_YWRQ_MONTH ON shdzb COMPUTED BY (extract(month from ywrq));

CREATE VIEW shdzbst AS
SELECT z.*,
       coalesce(z.djje, 0) - coalesce(z.yhje, 0) AS bdys,
       coalesce(z.djje, 0) - coalesce(z.yhje, 0) - coalesce(z.yjje, 0) AS yjye,
       CASE WHEN coalesce(z.yjje, 0) >= coalesce(z.djje, 0) - coalesce(z.yhje, 0) THEN 1 ELSE 0 END AS yjq,
       w.id AS WLDWID,
       w.lbbh AS wldwlbbh,
       y.id AS JSRID,
       y.lbbh AS jsrlbbh
FROM shdzb z
LEFT JOIN wldwzl w ON w.dwmc = z.wldw
LEFT JOIN ygzl y ON y.ygxm = z.jsr;

/* Goods are matched by name and model; an empty and a missing model count as the same. */
CREATE VIEW shdmxst AS
SELECT z.lsh, z.djbh, z.ddh, z.wldw, z.jsr, z.ywrq, z.ysh, z.yx, z.yjq,
       c.xh, c.spmc, c.xhgg, c.dw, c.dj, c.sl, c.je, c.bz,
       z.wldwlbbh, z.jsrlbbh,
       (SELECT FIRST 1 s.lbbh FROM spzl s
         WHERE s.spmc = c.spmc AND coalesce(s.xhgg, '') = coalesce(c.xhgg, '')) AS SPLBBH
FROM shdcb c
JOIN shdzbst z ON z.lsh = c.lsh;

SET TERM ^ ;

CREATE TRIGGER YGZL_BD_CTRL FOR ygzl
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  IF (OLD.kdl = 1) THEN
    EXCEPTION CtrlMemberCanNotDelete;
END^

/* The goods form writes no bar code as NULL; other writers (import, notes) may send '' — all mean none. */
CREATE TRIGGER SPZL_BIU_TXM FOR spzl
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (trim(NEW.txm) = '') THEN
    NEW.txm = NULL;
END^

/* The note window writes the carrier box as it stands, empty when logistics are not used. */
CREATE TRIGGER SHDZB_BIU_CYDW FOR shdzb
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (trim(NEW.cydw) = '') THEN
    NEW.cydw = NULL;
END^

CREATE TRIGGER YGFL_BIU_LBMC FOR ygfl
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (NEW.flbh IS NULL AND EXISTS(SELECT 1 FROM ygfl WHERE flbh IS NULL AND lbmc = NEW.lbmc AND lbbh <> NEW.lbbh)) THEN
    EXCEPTION LbmcNotUnique;
END^

CREATE TRIGGER SPFL_BIU_LBMC FOR spfl
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (NEW.flbh IS NULL AND EXISTS(SELECT 1 FROM spfl WHERE flbh IS NULL AND lbmc = NEW.lbmc AND lbbh <> NEW.lbbh)) THEN
    EXCEPTION LbmcNotUnique;
END^

CREATE TRIGGER WLDWFL_BIU_LBMC FOR wldwfl
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (NEW.flbh IS NULL AND EXISTS(SELECT 1 FROM wldwfl WHERE flbh IS NULL AND lbmc = NEW.lbmc AND lbbh <> NEW.lbbh)) THEN
    EXCEPTION LbmcNotUnique;
END^

-- FUN_SPXQ: its one definition is fun_spxq.sql, which the start-up upgrade also runs on older account sets.
INPUT fun_spxq.sql^

CREATE PROCEDURE FUN_WLDWXQ (
    V_ID ID_HAO,
    V_SY Varchar(10) )
RETURNS (
    ID ID_HAO,
    DWMC DAN_WEI_MIN,
    KHH WEN_BEN_100,
    ZH WEN_BEN_50,
    SH WEN_BEN_50,
    LXR WEN_BEN_50,
    LXDH WEN_BEN_50,
    CZ WEN_BEN_50,
    LXDZ WEN_BEN_200,
    DZYX WEN_BEN_100,
    BZ WEN_BEN_200,
    LBBH ID_HAO,
    LBPATH Varchar(3200),
    JM WEN_BEN_50 )
AS
declare variable PATH varchar(3200) collate UNICODE_CI;
declare variable LAST_LBBH ID_HAO collate UNICODE_CI;
declare variable LAST_FLBH ID_HAO collate UNICODE_CI;
declare variable LAST_NAME LEI_BIE_MIN;
begin
  select id, dwmc, khh, zh, sh, lxr, lxdh, cz, lxdz, dzyx, bz, lbbh, jm from wldwzl where id = :v_id
    into :id, :dwmc, :khh, :zh, :sh, :lxr, :lxdh, :cz, :lxdz, :dzyx, :bz, :lbbh, :jm;
  if (lbbh = '') then
    exit;
  last_lbbh = lbbh;
  path = '';
  while (last_lbbh <> '') do
  begin
    select lbbh, flbh, lbmc from wldwfl where lbbh = :last_lbbh into :last_lbbh, :last_flbh, :last_name;
    path = last_name || '\' || path;
    last_lbbh = last_flbh;
  end
  lbpath = v_sy || '\' || path;
  suspend;
end^

CREATE PROCEDURE FUN_YGXXXQ (
    V_ID ID_HAO,
    V_SY Varchar(10) )
RETURNS (
    ID ID_HAO,
    YGXM REN_MIN,
    XB WEN_BEN_10,
    CSRQ DATE,
    RQRQ DATE,
    SFZH WEN_BEN_20,
    SJHM WEN_BEN_20,
    DZYJ WEN_BEN_100,
    BZ WEN_BEN_200,
    LBBH ID_HAO,
    LBPATH Varchar(3200),
    JM WEN_BEN_50 )
AS
declare variable PATH varchar(3200) collate UNICODE_CI;
declare variable LAST_LBBH ID_HAO collate UNICODE_CI;
declare variable LAST_FLBH ID_HAO collate UNICODE_CI;
declare variable LAST_NAME LEI_BIE_MIN;
begin
  select id, ygxm, xb, csrq, rqrq, sfzh, sjhm, dzyj, bz, lbbh, jm from ygzl where id = :v_id
    into :id, :ygxm, :xb, :csrq, :rqrq, :sfzh, :sjhm, :dzyj, :bz, :lbbh, :jm;
  if (lbbh = '') then
    exit;
  last_lbbh = lbbh;
  path = '';
  while (last_lbbh <> '') do
  begin
    select lbbh, flbh, lbmc from ygfl where lbbh = :last_lbbh into :last_lbbh, :last_flbh, :last_name;
    path = last_name || '\' || path;
    last_lbbh = last_flbh;
  end
  lbpath = v_sy || '\' || path;
  suspend;
end^

SET TERM ; ^
