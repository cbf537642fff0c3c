/* Catalogue database (data/main.mdb): the account sets of this installation and the management password. */

CREATE TABLE ztlb (
    ztm VARCHAR(100) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI,
    ztdir VARCHAR(50) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI,
    bz VARCHAR(200) CHARACTER SET UTF8 COLLATE UNICODE_CI,
    jlrq TIMESTAMP DEFAULT current_timestamp,
    CONSTRAINT PK_ZTLB PRIMARY KEY (ztm),
    CONSTRAINT UNQ_ZTLB_ZTDIR UNIQUE (ztdir)
);

/* One row. Holds an Argon2id string (about 100 characters) or, in an older catalogue, the plain password. */
CREATE TABLE ztglmm (
    mm VARCHAR(255) CHARACTER SET UTF8
);
