-- The year's title sequence is written with four digits and goes on past
-- 9999 ("10000"): the column holds it.
ALTER TABLE XOVDCAR ALTER COLUMN CARNUMSEQ TYPE VARCHAR(10);
