ALTER PROCEDURE FUN_SPXQ (
    V_ID ID_HAO,
    V_SY Varchar(10) )
RETURNS (
    ID ID_HAO,
    SPMC SANG_PIN_MIN_CEN,
    XHGG SANG_PIN_XIN_HAO,
    txm varchar(100),
    DW JI_LIANG_DAN_WEI,
    DJ Numeric(18,4),
    BZ Varchar(50),
    LBBH ID_HAO,
    LBPATH Varchar(3200),
    JM Varchar(50) )
AS
declare variable PATH varchar
(3200) collate UNICODE_CI;
declare variable LAST_LBBH 
ID_HAO collate UNICODE_CI;
declare variable LAST_FLBH 
ID_HAO collate UNICODE_CI;
declare variable LAST_NAME 
varchar(10) collate UNICODE_CI;
begin
  select id, spmc, xhgg, txm, dw, dj, 
bz, lbbh, jm from spzl where id = 
:v_id into :id, :SPMC, :xhgg, :txm, 
:dw, :dj, :bz,  :lbbh, :jm;
  if (lbbh = '') then
    exit;
  last_lbbh = lbbh;
  path = '';
  while (last_lbbh <> '') do
  begin
    select lbbh, flbh, lbmc from spfl 
where lbbh = :last_lbbh into 
:last_lbbh, :last_flbh, :last_name;
    path = last_name || '\' || path;
    last_lbbh = last_flbh;
  end
  lbpath = v_sy || '\' || path;
  suspend;
end