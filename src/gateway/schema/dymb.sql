/* Template database (dymb.mdb): the print templates of one account set, one row per kind and name. */

CREATE TABLE dymb (
    mblx VARCHAR(30) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI,
    mbm VARCHAR(100) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI,
    mb BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_DYMB PRIMARY KEY (mblx, mbm)
);
