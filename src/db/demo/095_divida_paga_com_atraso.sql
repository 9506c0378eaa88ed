-- The first instalment of the refinancing, due last month, was paid late on
-- the first day of this month with a 2% fine: the list of late-paid
-- refinancing instalments has it under this month.
UPDATE XOVDCAR SET CARDATPAG = DATE '{INICIO_DO_MES}', CARVALMUL = ROUND(CARVALCAR * 0.02, 2),
                   CARVALPAG = CARVALCAR + ROUND(CARVALCAR * 0.02, 2)
WHERE CARNUMUNI = '01' AND CARANOLET = '{ANO}' AND CARNUMMAT = '00003' AND CARTIPPAG = 'D' AND CARNUMPAR = '01';
